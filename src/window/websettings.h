#pragma once

#include "editionconfig.h"

#include <QString>

// Web addresses and names of this edition, set when the program is built
// (see the MELVARION_* cache variables in src/CMakeLists.txt,
// written to editionconfig.h).
namespace WebSettings {
inline QString organisationDomain() { return QStringLiteral(MELVARION_ORG_DOMAIN); }
inline QString editionName() { return QStringLiteral(MELVARION_EDITION_NAME); }
inline QString editionUrl() { return QStringLiteral(MELVARION_EDITION_URL); }
inline QString editionHost() { return QStringLiteral(MELVARION_EDITION_HOST); }
inline QString documentationUrl() { return QStringLiteral(MELVARION_DOCUMENTATION_URL); }
inline QString socialUrl() { return QStringLiteral(MELVARION_SOCIAL_URL); }
inline QString videoUrl() { return QStringLiteral(MELVARION_VIDEO_URL); }
} // namespace WebSettings
