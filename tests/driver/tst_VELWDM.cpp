// The driver binding against the real stand-in library, which this test links as the program
// does, with a loader around the platform's that counts, records and can fail on purpose.

#include "DynamicLibrary.h"
#include "VELWDM.h"

#include <QSet>
#include <QStringList>
#include <QtTest>

namespace {

// The export names, in the order in which the maker's library is bound.
const QStringList expectedNames = {
    "GetNumCards", "QueryCardInfo", "QueryBARBase", "WaitForIRQ", "COSWaitForIRQ", "WDGHandleIRQ",
    "AbortRequest", "CloseCard", "WDGInit", "WDGSetTimeout", "WDGSetResetDuration", "WDGPet",
    "WDGReadTemp", "WDGReadStatus", "WDGStart", "WDGStop", "EmergencyReboot", "InPortB",
    "OutPortB", "InPort", "OutPort", "InPortL", "OutPortL", "InPortDWord", "OutPortDWord",
    "RelInPortB", "RelOutPortB", "RelInPort", "RelOutPort", "RelInPortL", "RelOutPortL",
    "RelInPortDWord", "RelOutPortDWord",
};

// State shared by the two hooks and reset before each test. loads and lookups log every file name
// and export name asked for, in call order. loadFails makes the load return null without calling
// the platform loader. A name in missing makes the lookup return null for that export.
struct Recorder {
    QStringList loads;
    QStringList lookups;
    bool loadFails = false;
    QSet<QString> missing;
} recorder;

// Passes the name through to the platform loader unless loadFails is set. Each call is logged
// either way.
void *recordingLoad(const char *fileName)
{
    recorder.loads << fileName;
    return recorder.loadFails ? nullptr : LoadLibraryByName(fileName);
}

void *recordingLookup(void *library, const char *name)
{
    recorder.lookups << name;
    return recorder.missing.contains(name) ? nullptr : ProcAddress(library, name);
}

// Relies on the DriverFunction enumerators running from 0 up to DriverFunctionCount - 1, which is
// how the loops below walk them.
DriverFunction entry(int i)
{
    return static_cast<DriverFunction>(i);
}

// The names whose entries are empty.
QStringList emptyEntries()
{
    QStringList names;
    // Names are collected in enumerator order. The tests compare the result with expectedNames, so
    // that order must match the list.
    for (int i = 0; i < DriverFunctionCount; ++i) {
        if (!DriverEntryPoint(entry(i)))
            names << DriverFunctionName(entry(i));
    }
    return names;
}

} // namespace

class tst_VELWDM : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void shouldBindEveryExportInOrder();
    void shouldNeitherLoadNorLookUpOnASecondRun();
    void shouldBindNothingWithoutTheLibrary();
    void shouldLeaveOnlyAMissingExportsEntryEmpty_data();
    void shouldLeaveOnlyAMissingExportsEntryEmpty();
    void shouldKeepTheEntriesWhenTheLoadFails();
    void shouldAskTheLinkedLibraryThroughBoundGetNumCards();
};

void tst_VELWDM::initTestCase()
{
    // The library reads its boards at its first call, which comes after this.
    qputenv("VELWDM_BOARDS", "0C79:D000");
}

void tst_VELWDM::init()
{
    // Each test starts with empty logs and no injected failure. Afterwards every entry is empty
    // and the bound flag is false, as the first test checks before binding.
    recorder = Recorder();
    ResetDriverBindingForTesting({recordingLoad, recordingLookup});
}

void tst_VELWDM::shouldBindEveryExportInOrder()
{
    QCOMPARE(DriverLibraryBound(), false);
    QCOMPARE(emptyEntries(), expectedNames);

    BindDriverLibrary();

    // A successful run loads libVELWDM.so exactly once and looks up each export once, in the
    // list's order.
    QCOMPARE(recorder.loads, QStringList{"libVELWDM.so"});
    QCOMPARE(recorder.lookups, expectedNames);
    QVERIFY(DriverLibraryBound());
    // The library is already linked into this process, so loading it again yields a handle to the
    // same code. Its ProcAddress results must therefore equal the bound entries.
    void *library = LoadLibraryByName("libVELWDM.so");
    QVERIFY(library);
    for (int i = 0; i < DriverFunctionCount; ++i) {
        QCOMPARE(QString(DriverFunctionName(entry(i))), expectedNames[i]);
        const QByteArray name = expectedNames[i].toLatin1();
        QVERIFY2(DriverEntryPoint(entry(i)), name.constData());
        QCOMPARE(DriverEntryPoint(entry(i)), ProcAddress(library, name));
    }
}

void tst_VELWDM::shouldNeitherLoadNorLookUpOnASecondRun()
{
    BindDriverLibrary();
    QVERIFY(DriverLibraryBound());
    recorder.loads.clear();
    recorder.lookups.clear();

    // After a complete binding, a further run loads nothing and looks nothing up.
    BindDriverLibrary();

    QCOMPARE(recorder.loads, QStringList());
    QCOMPARE(recorder.lookups, QStringList());
    QVERIFY(DriverLibraryBound());
    QVERIFY(emptyEntries().isEmpty());
}

void tst_VELWDM::shouldBindNothingWithoutTheLibrary()
{
    recorder.loadFails = true;

    BindDriverLibrary();
    BindDriverLibrary();

    // Each failed run tries the load again and looks nothing up.
    QCOMPARE(recorder.loads, QStringList({"libVELWDM.so", "libVELWDM.so"}));
    QCOMPARE(recorder.lookups, QStringList());
    QCOMPARE(DriverLibraryBound(), false);
    QCOMPARE(emptyEntries(), expectedNames);
    // With the GetNumCards entry empty, BoundGetNumCards returns null.
    QVERIFY(!BoundGetNumCards());
}

void tst_VELWDM::shouldLeaveOnlyAMissingExportsEntryEmpty_data()
{
    QTest::addColumn<QString>("missing");
    QTest::newRow("first entry") << "GetNumCards";
    QTest::newRow("in the middle") << "EmergencyReboot";
    QTest::newRow("last entry") << "RelOutPortDWord";
}

void tst_VELWDM::shouldLeaveOnlyAMissingExportsEntryEmpty()
{
    QFETCH(QString, missing);
    recorder.missing = {missing};

    BindDriverLibrary();

    // A single missing export clears the flag, yet every other entry is still bound. The
    // GetNumCards accessor is null only when that name is the missing one.
    QCOMPARE(DriverLibraryBound(), false);
    QCOMPARE(emptyEntries(), QStringList{missing});
    QCOMPARE(BoundGetNumCards() == nullptr, missing == "GetNumCards");

    // The run may be repeated, and then loads and looks up all names again; with the name
    // found this time, the binding is complete.
    recorder = Recorder();
    BindDriverLibrary();
    QCOMPARE(recorder.loads, QStringList{"libVELWDM.so"});
    QCOMPARE(recorder.lookups, expectedNames);
    QVERIFY(DriverLibraryBound());
    QVERIFY(emptyEntries().isEmpty());
}

void tst_VELWDM::shouldKeepTheEntriesWhenTheLoadFails()
{
    recorder.missing = {"EmergencyReboot"};
    BindDriverLibrary();
    void *getNumCards = DriverEntryPoint(DriverFunction::GetNumCards);
    QVERIFY(getNumCards);

    recorder.loadFails = true;
    // A repeated run whose load fails keeps the entries of the earlier run. The GetNumCards
    // pointer stays the same, and EmergencyReboot stays empty.
    BindDriverLibrary();

    QCOMPARE(DriverLibraryBound(), false);
    QCOMPARE(emptyEntries(), QStringList{"EmergencyReboot"});
    QCOMPARE(DriverEntryPoint(DriverFunction::GetNumCards), getNumCards);
}

void tst_VELWDM::shouldAskTheLinkedLibraryThroughBoundGetNumCards()
{
    BindDriverLibrary();
    GetNumCardsFunction getNumCards = BoundGetNumCards();
    QVERIFY(getNumCards);

    // The count comes from VELWDM_BOARDS as set in initTestCase: one board, 0C79:D000.
    QCOMPARE(getNumCards(), 1);
    uint32_t deviceId = 0;
    uint32_t base = 0;
    // QueryCardInfo is called through the link, not through the binding. It must return nonzero
    // for board 0, and its last two arguments are passed as null.
    QVERIFY(QueryCardInfo(0, &deviceId, &base, nullptr, nullptr) != 0);
    QCOMPARE(deviceId, 0x0C79u);
    QCOMPARE(base, 0xD000u);
}

QTEST_APPLESS_MAIN(tst_VELWDM)
#include "tst_VELWDM.moc"
