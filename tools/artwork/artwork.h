#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

// Where the pictures go, and the list of what was written for the qrc.
class ArtSink
{
public:
    explicit ArtSink(const QString& outDir) : outDir_(outDir) {}

    // Saves under Resources/<relPath> (PNG, or GIF written elsewhere and
    // registered with add()). Returns false when the file cannot be written.
    bool save(const QImage& image, const QString& relPath);
    void add(const QString& relPath) { written_ << relPath; }
    QString filePath(const QString& relPath) const;

    const QStringList& written() const { return written_; }
    bool ok() const { return ok_; }
    void fail() { ok_ = false; }

private:
    QString outDir_;
    QStringList written_;
    bool ok_ = true;
};

// The shared skin: a dark hardware panel with ivory and black keys.
namespace Skin {
const QColor panelDark(0x1d, 0x1f, 0x23);
const QColor panelMid(0x2b, 0x2e, 0x34);
const QColor panelLight(0x3c, 0x40, 0x47);
const QColor edgeHighlight(0x5a, 0x60, 0x6a);
const QColor ivory(0xf4, 0xee, 0xdc);
const QColor ivoryShade(0xd8, 0xcf, 0xb8);
const QColor ebony(0x16, 0x16, 0x18);
const QColor ebonyHighlight(0x44, 0x44, 0x4a);
const QColor displayGlass(0x0b, 0x14, 0x1c);
const QColor displayText(0x9f, 0xd8, 0xff);
const QColor ledBlue(0x3a, 0x9b, 0xff);
const QColor ledYellow(0xff, 0xc8, 0x2e);
const QColor ledOrange(0xff, 0x8a, 0x1f);
const QColor paleGrey(0xc9, 0xcc, 0xd1);
const QColor ledRed(0xe8, 0x3a, 0x2f);
const QColor ledGreen(0x4c, 0xd9, 0x64);
} // namespace Skin

// Each group draws its pictures into the sink.
void drawKeyboardArt(ArtSink& sink);
void drawScreenArt(ArtSink& sink);
