// The XML text of design files in the form the writer produces, read without Qt's
// incremental reader: the declaration, an optional document type line without an
// internal subset, and elements whose attributes are separated by blanks and quoted,
// with nothing but blanks between the elements. Qt's reader, fed line by line, spends
// most of a large project's load on its own bookkeeping; this reader hands the same
// elements with the same attributes, at the same line numbers, to the same handler.
//
// Where a text leaves the form (comments, processing instructions, text content,
// character references, a declaration of another form, an unclosed or mismatched
// element, a zero byte, malformed UTF-8, U+FFFE or U+FFFF, a line feed inside markup
// other than in a value, ...), the reader stops before the element it is in and says
// how many calls it made. Qt's reader then parses the whole text again, and the calls
// it makes are passed on from the first that was not made yet: every element before
// the place keeps to the form, which Qt's reader reads alike, and only Qt's reader
// words its own syntax errors.
//
// Line feeds never reach Qt's reader (each line is fed without its own); here too they
// count lines and are dropped from values, so a value spread over lines reads joined.
#pragma once

#include "files/element_attributes.h"

#include <QByteArray>
#include <QString>

// What receives the elements: the file reader's handler, which Qt's reader feeds too.
class written_form_handler
{
public:
    // False stops the parse.
    virtual bool start_element(const QString& name, const element_attributes& attributes) = 0;
    virtual bool end_element(const QString& name) = 0;
    // Called once after start_element or end_element returned false, as Qt's reader
    // reports a handler's refusal as a fatal error.
    virtual void element_refused() = 0;

protected:
    ~written_form_handler() = default;
};

struct written_form_outcome
{
    enum result_kind : quint8 {
        READ,      // every element handed over, none refused: the whole text is in the form
        REFUSED,   // the handler refused an element (element_refused has been called)
        LEFT_FORM, // the text leaves the form after `calls` calls; Qt's reader goes on
    };
    result_kind result = READ;
    qint64 calls = 0; // start_element and end_element calls made, refused ones included
};

// Hands the elements of the text to the handler as Qt's reader does without namespace
// processing: the start of each element with its qualified name and its attributes in
// the order written, the end at the end tag or right after the start of an empty
// element. line_number holds the line, from 1, of the ">" that ends each element's
// tag when the handler is called.
written_form_outcome xml_read_written_form(const QByteArray& xml, written_form_handler* handler,
                                           int* line_number);

// Where a text read a piece at a time comes from.
class written_form_source
{
public:
    // The next bytes of the text into out, at most room of them; 0 at its end.
    virtual qint64 read(char* out, qint64 room) = 0;

protected:
    ~written_form_source() = default;
};

// The same for the text the source gives, which is never held whole: the elements,
// attributes, line numbers, calls and outcome are those of the whole text. The text is
// read block bytes at a time (more for a longer tag; tests make it small, so that tags
// cross the end of what has been read at every place).
constexpr int written_form_block = 1 << 18;
written_form_outcome xml_read_written_form(written_form_source* source, written_form_handler* handler,
                                           int* line_number, int block = written_form_block);
