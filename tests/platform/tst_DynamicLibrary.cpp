// The platform's dynamic-library loader, on a system library and on names that do not exist.

#include "DynamicLibrary.h"

#include <QtTest>

class tst_DynamicLibrary : public QObject
{
    Q_OBJECT

private slots:
    void shouldLoadAndLookUp();
    void shouldGiveNullForAMissingLibrary();
};

void tst_DynamicLibrary::shouldLoadAndLookUp()
{
    // libm.so.6 is the C math library's soname on glibc systems.
    void *library = LoadLibraryByName("libm.so.6");
    QVERIFY(library);

    // The looked-up address is cast to cos's signature; cos(0.0) is exactly 1.0, so an exact
    // comparison holds.
    auto cosine = reinterpret_cast<double (*)(double)>(ProcAddress(library, "cos"));
    QVERIFY(cosine);
    QCOMPARE(cosine(0.0), 1.0);
    QVERIFY(!ProcAddress(library, "NoSuchFunction"));
}

void tst_DynamicLibrary::shouldGiveNullForAMissingLibrary()
{
    QVERIFY(!LoadLibraryByName("libNoSuchLibraryAnywhere.so"));
    // A full path into a folder that does not exist also gives null, even though that soname
    // exists elsewhere.
    QVERIFY(!LoadLibraryByName("/nonexistent/folder/libm.so.6"));
}

QTEST_APPLESS_MAIN(tst_DynamicLibrary)
#include "tst_DynamicLibrary.moc"
