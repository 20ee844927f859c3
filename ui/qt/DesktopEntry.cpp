/*
 * Gives Qt the desktop entry's name without its .desktop suffix.
 */
#include "DesktopEntry.h"

#include <QGuiApplication>

void nameDesktopEntry() { QGuiApplication::setDesktopFileName(QStringLiteral("org.quorvane.Quorvane")); }
