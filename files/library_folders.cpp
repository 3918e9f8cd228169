/*
 * Defines the program's shared folder strings, each empty until it is assigned.
 */
#include "files/library_folders.h"

QString sch_library_dir;
QString pcb_library_dir;
QString vector_font_dir;
QString project_dir;
