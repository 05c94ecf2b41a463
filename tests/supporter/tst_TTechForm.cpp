/*
 * Qt Test cases checking the default layout of a technical-support form and how its memo and close
 * button follow a resize. The first case pins the caption, stay-on-top flag, client size, child
 * geometry, anchors and button roles; the second enlarges the client area and checks the memo
 * stretches while the button stays at the bottom, centred.
 */
#include "Control.h"
#include "TButton.h"
#include "TMemo.h"
#include "TTechForm.h"

#include <QTest>

class TestTTechForm : public QObject
{
    Q_OBJECT

private slots:
    void shouldFitToItsControlsAndCentreTheButton();
    void shouldKeepTheButtonCentredAtTheBottomWhenResized();
};

void TestTTechForm::shouldFitToItsControlsAndCentreTheButton()
{
    TTechForm form;
    QCOMPARE(form.name(), QStringLiteral("TechForm"));
    QCOMPARE(form.caption(), QStringLiteral("Technical Support"));
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(form.position(), Vcl::poDefaultPosOnly);
    QVERIFY(!form.isVisible());
    // 122 is the memo's 89 plus an 8-pixel gap plus the button's 25.
    QCOMPARE(QSize(form.clientWidth(), form.clientHeight()), QSize(305, 122));

    TMemo *memo = form.TechMemo();
    QCOMPARE(memo->geometry(), QRect(0, 0, 305, 89));
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->scrollBars(), Vcl::ssVertical);
    QCOMPARE(Anchors(memo), Vcl::akLeft | Vcl::akTop | Vcl::akRight | Vcl::akBottom);

    TButton *close = form.CloseButton();
    // 116 centres the 73-wide button: (305 - 73) / 2 = 116.
    QCOMPARE(close->geometry(), QRect(116, 97, 73, 25));
    QCOMPARE(close->text(), QStringLiteral("Close"));
    QVERIFY(close->isCancelButton());
    QVERIFY(!close->isDefaultButton());
    QCOMPARE(Anchors(close), Vcl::TAnchors(Vcl::akBottom));
}

void TestTTechForm::shouldKeepTheButtonCentredAtTheBottomWhenResized()
{
    TTechForm form;
    form.setClientSize(505, 222);
    QCOMPARE(form.TechMemo()->geometry(), QRect(0, 0, 505, 189));
    // The bottom anchor keeps the button's 25 pixels above the new bottom: 222 - 25 = 197.
    QCOMPARE(form.CloseButton()->y(), 197);
    // A tolerance of 2 allows for rounding when recentring around 505 / 2 = 252.
    QVERIFY(qAbs(form.CloseButton()->geometry().center().x() - 252) <= 2);
}

QTEST_MAIN(TestTTechForm)
#include "tst_TTechForm.moc"
