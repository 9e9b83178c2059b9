#pragma once

#include <QList>
#include <QString>

// Draws the program's icon into an icon theme folder (hicolor layout):
// <themeDir>/<N>x<N>/apps/<name>.png for every size and
// <themeDir>/scalable/apps/<name>.svg. False when a file cannot be written.
bool drawIconArt(const QString& themeDir, const QString& name, const QList<int>& sizes);
