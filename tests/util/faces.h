#pragma once

// Which font faces draw a text: what the user sees, whatever family a font asks for.
#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>

namespace ostrevan::testing {

// The faces that draw the text in the font, as laid out for the screen, each named once.
inline QStringList facesDrawing(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns())
        faces << run.rawFont().familyName();
    faces.removeDuplicates();
    return faces;
}

} // namespace ostrevan::testing
