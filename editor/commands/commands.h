// The undo commands of graphic documents, one header per family. The rules they all
// keep (document, flags, ownership, selection) are in command_frame.h.
#pragma once

#include "editor/commands/add_delete.h" // add_node, add_object, add_component, add_footprint,
                                        // delete_selection, delete_clean_up, clipboard_clear
#include "editor/commands/nodes.h"      // connection_insert_node, join_node, split_node,
                                        // disconnect_pin, pol_insert_node, pol_del_node
