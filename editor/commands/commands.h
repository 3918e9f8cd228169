// The undo commands of graphic documents, one header per family. The rules they all
// keep (document, flags, ownership, selection) are in command_frame.h.
#pragma once

#include "editor/commands/add_delete.h" // add_node, add_object, add_component, add_footprint,
                                        // delete_selection, delete_clean_up, clipboard_clear
#include "editor/commands/nodes.h"      // connection_insert_node, join_node, split_node,
                                        // disconnect_pin, pol_insert_node, pol_del_node
#include "editor/commands/move_select.h" // move_obj, move_comp, connection_move_node,
                                         // pol_move_node, select_obj
#include "editor/commands/transform.h"  // rotate_node, rotate_obj, rotate_comp, mirror_node,
                                        // mirror_obj, mirror_comp, change_footprint_side
#include "editor/commands/selection_transform.h" // selection_transform: a whole selection's
                                                 // move, turn or mirror in one command
#include "editor/commands/properties.h" // change_obj_prop, change_wire_width, change_pad_net_id,
                                        // change_component_ident_and_value, change_component_prop,
                                        // change_page_and_labelling
