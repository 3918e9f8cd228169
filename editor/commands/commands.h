// The undo commands of graphic documents, one header per family. The rules they all
// keep (document, flags, ownership, selection) are in command_frame.h.
#pragma once

#include "editor/commands/add_delete.h" // add_node, add_object, add_component, add_footprint,
                                        // delete_selection, delete_clean_up, clipboard_clear
#include "editor/commands/nodes.h"      // connection_insert_node, join_node, split_node,
                                        // disconnect_pin, pol_insert_node, pol_del_node
#include "editor/commands/properties.h" // change_obj_prop, change_wire_width, change_pad_net_id,
                                        // change_component_ident_and_value, change_component_prop,
                                        // change_page_and_labelling
