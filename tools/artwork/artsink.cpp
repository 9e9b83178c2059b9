/*
 * Saves PNGs under the output folder's Resources directory and records each relative path that was
 * written.
 */
#include "artwork.h"

#include <QDir>
#include <QFileInfo>

QString ArtSink::filePath(const QString& relPath) const
{
    return outDir_ + "/Resources/" + relPath;
}

bool ArtSink::save(const QImage& image, const QString& relPath)
{
    const QString path = filePath(relPath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG")) {
        // Once a save fails the flag stays false, because nothing here ever sets it back to true.
        ok_ = false;
        return false;
    }
    add(relPath);
    return true;
}
