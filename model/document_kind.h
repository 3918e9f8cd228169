// The kinds of document a file holds. A project has schematic sheets, at most one board
// and Info documents (rich text); a symbol file's one document counts as a schematic
// and a footprint file's as the board. The values are those of the project file's
// document types and of the clipboard's record of where its contents came from.
#pragma once

enum document_kind : int {
    DOCUMENT_UNKNOWN = -1, // a widget that is no document of the open file
    DOCUMENT_SCHEMATIC = 0,
    DOCUMENT_BOARD = 1,
    DOCUMENT_INFO = 2,
};
