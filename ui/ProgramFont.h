// The font every Vorbin window is laid out for: a sans-serif face whose
// characters are 11 pixels high, so the controls' pixel places hold their
// captions without clipping.
#pragma once

#include <QFont>

// Liberation Sans (metric-compatible with the narrow sans-serif faces the
// layout was drawn for) at a pixel size of 11; the system's sans-serif when
// Liberation Sans is missing.
QFont ProgramFont();

// Makes ProgramFont() the application's default font. Needs a QApplication.
void ApplyProgramFont();
