// The cards list as the product makes it: the setup supporter's build binds the stand-in driver
// library, counts its boards and asks the main form's SetSupGetCardString for each text.
// The stand-in reads VELWDM_BOARDS once per process, at its first call, so each row sets it and
// runs as its own test entry; within one process only the first row can run.
#include "Application.h"
#include "SupporterFixture.h"
#include "TLabel.h"
#include "TMemo.h"
#include "TPCIForm.h"

#include <QTest>

class TestDriverListing : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void shouldListTheBoardsTheDriverReports_data();
    void shouldListTheBoardsTheDriverReports();
};

void TestDriverListing::cleanup()
{
    Application::instance()->setMessageBoxFunction({});
}

void TestDriverListing::shouldListTheBoardsTheDriverReports_data()
{
    QTest::addColumn<QByteArray>("boards");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("header");
    const QString found = QStringLiteral("QRT-216/224/232(X) Series Settings Program");
    const QString none = QStringLiteral("No QRT-216/224/232(X) Series Card Found");
    QTest::newRow("one-QRT-216-at-0300") << QByteArray("0C6A:0300")
                                         << QStringList{"QRT-216", "Base Address: 0300"} << found;
    QTest::newRow("two-boards-in-index-order")
        << QByteArray("0C79:E000,0C71:0300")
        << QStringList{"QRT-232", "Base Address: E000", "QRT-224", "Base Address: 0300"} << found;
    QTest::newRow("another-model-and-a-QRT-232") << QByteArray("0C70:0400,0C79:D000")
                                                 << QStringList{"QRT-232", "Base Address: D000"} << found;
    QTest::newRow("none") << QByteArray("") << QStringList{"No Card Found"} << none;
    QTest::newRow("a-failing-query") << QByteArray("fail") << QStringList{"No Card Found"} << none;
    QTest::newRow("a-failing-query-before-a-board")
        << QByteArray("fail,0C6A:0300") << QStringList{"QRT-216", "Base Address: 0300"} << found;
    QTest::newRow("base-1D000") << QByteArray("0C71:1D000") << QStringList{"QRT-224", "Base Address: 1D000"}
                                << found;
}

void TestDriverListing::shouldListTheBoardsTheDriverReports()
{
    QFETCH(QByteArray, boards);
    QFETCH(QStringList, lines);
    QFETCH(QString, header);
    if (!SupporterFixture::DriverListing::firstInProcess())
        QSKIP("the stand-in has read its boards already; this row runs as its own test entry");
    SupporterFixture::DriverListing listing(boards);
    TSetupSupporter *supporter = listing.supporter;
    supporter->setOnGetCardString(
        [&listing](QObject *sender, int index) { return listing.main->SetSupGetCardString(sender, index); });

    supporter->BuildWindows();

    QVERIFY2(listing.boxes.isEmpty(), qPrintable(listing.boxes.join('\n')));
    QCOMPARE(supporter->PCIForm()->PCIMemo()->lines(), lines);
    QVERIFY(supporter->PCIForm()->isVisible());
    QCOMPARE(supporter->HeaderLabel()->caption(), header);
}

QTEST_MAIN(TestDriverListing)
#include "tst_DriverListing.moc"
