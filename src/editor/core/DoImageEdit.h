// The editor library's one entry: runs the editor as a modal window and returns when the user
// leaves it. 1: left through "Save and Exit" or the close box; 2: through "Exit" or "Cancel and
// Exit"; -1: the window could not be made.
#pragma once

class QWidget;

int DoImageEdit(const char* path, void* libraryEntry, bool libraryFlag, QWidget* parent);
