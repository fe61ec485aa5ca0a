// Showing an option list in a drop-down list, for every window that offers
// one (hash type, size, date and time formats). UI thread only.
#pragma once

#include <QComboBox>

#include "myConfig.h"

// Replaces DropDown's entries with Options, in order, and selects the entry
// equal to Current with ASCII letters compared without regard to case (the
// first such entry), else the first entry; an empty Options leaves the list
// empty with nothing selected. Current's own field is not changed. Texts are
// the locale's 8-bit encoding (UTF-8). Like a selection made by the program
// in the original toolkit, filling emits no signals: the list's handlers see
// only the user's choices.
void FillDropDown(QComboBox* DropDown, const TStringsArray& Options, const std::string& Current);
