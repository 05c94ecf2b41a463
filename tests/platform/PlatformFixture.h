// Inputs the platform tests share.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace PlatformFixture {

// The bytes of the committed board photograph, the JPEG the main form description carries. The
// build names its file in BOARD_PHOTO for the tests that read it; a missing file ends the test.
inline QByteArray boardPhoto()
{
    QFile file(QStringLiteral(BOARD_PHOTO));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", BOARD_PHOTO);
    return file.readAll();
}

} // namespace PlatformFixture
