#include "EditorFont.h"

#include <QApplication>
#include <QFont>

void useEditorFont() {
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPointSize(8);
    // Without that family, a sans serif font of that size.
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
}
