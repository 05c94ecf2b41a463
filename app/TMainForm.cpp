/*
 * Carries out the main window's handlers, which the description names and invokes through Qt's
 * meta-object system. loaded fills each named field from the components the reader created, then
 * lets TForm finish loading. Each option group keeps its jumper drawing and combo box in step:
 * panel-enter and jumper-click handlers copy the jumpers' state into the combo, and combo-change
 * handlers copy the combo into the jumpers. The handlers use the fields without null checks, so
 * every named component has to have been found.
 */
#include "TMainForm.h"

#include "Application.h"
#include "CardText.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TComboBox.h"
#include "TLabel.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TRadioPanel.h"
#include "TSetupSupporter.h"
#include "TThreeJumper.h"
#include "TTwoJumper.h"
#include "VELWDM.h"

#include <QPointer>

using Jumpers::jsLeft;
using Jumpers::jsOpen;
using Jumpers::jsRight;

TMainForm::TMainForm()
    : TForm(nullptr)
{
}

void TMainForm::loaded()
{
    // The component's object is cast to the field's own pointee type; the field becomes null when
    // the name is absent or the object is of another class.
    auto find = [this](auto *&field, const char *name) {
        Component *c = findComponent(QString::fromLatin1(name));
        field = c ? qobject_cast<std::remove_reference_t<decltype(*field)> *>(c->object()) : nullptr;
    };
    find(BoardImage1, "BoardImage1");
    find(PullHighlight0, "PullHighlight0");
    find(PullHighlight1, "PullHighlight1");
    find(PullHighlight2, "PullHighlight2");
    find(PullHighlight3, "PullHighlight3");
    find(PullHighlight4, "PullHighlight4");
    find(HighHighlight, "HighHighlight");
    find(HighPanel, "HighPanel");
    find(Label1, "Label1");
    find(High18Jumper, "High18Jumper");
    find(High25Jumper, "High25Jumper");
    find(High33Jumper, "High33Jumper");
    find(High50Jumper, "High50Jumper");
    find(Label3, "Label3");
    find(Label4, "Label4");
    find(Label5, "Label5");
    find(HighCombo, "HighCombo");
    find(PullPanel, "PullPanel");
    find(PullJumper, "PullJumper");
    find(Label2, "Label2");
    find(PullCombo, "PullCombo");
    find(MainMenu1, "MainMenu1");
    find(File1, "File1");
    find(Exit2, "Exit2");
    find(Help1, "Help1");
    find(Howtousethisprogram1, "Howtousethisprogram1");
    find(TechnicalSupport1, "TechnicalSupport1");
    find(SetSup, "SetSup");
    TForm::loaded();
}

void TMainForm::FormCreate(QObject *)
{
    // The hook outlives the form in the application object; a freed supporter is not called.
    QPointer<TSetupSupporter> supporter = SetSup;
    // The QPointer is captured by value, so the hook checks it on each idle call rather than the
    // form's field.
    Application::instance()->setOnIdle([supporter](QObject *sender, bool &done) {
        if (supporter)
            supporter->FirstIdle(sender, done);
    });
}

void TMainForm::Exit2Click(QObject *)
{
    close();
}

void TMainForm::Howtousethisprogram1Click(QObject *)
{
    if (SetSup && SetSup->HelpForm())
        SetSup->HelpForm()->showForm();
}

void TMainForm::TechnicalSupport1Click(QObject *)
{
    if (SetSup && SetSup->TechForm())
        SetSup->TechForm()->showForm();
}

namespace {
// Jumper states map to PullCombo items as right 0, left 1 and open 2; any other state gives -1.
int pullIndex(Jumpers::TJumperState state)
{
    switch (state) {
    case jsRight: return 0;
    case jsLeft: return 1;
    case jsOpen: return 2;
    }
    return -1;
}
}

void TMainForm::PullPanelEnter(QObject *)
{
    PullCombo->setCurrentIndex(pullIndex(PullJumper->jumperState()));
}

void TMainForm::PullComboChange(QObject *)
{
    // This reverses pullIndex; -1 or any other index leaves the jumper as it is.
    switch (PullCombo->currentIndex()) {
    case 0: PullJumper->setJumperState(jsRight); break;
    case 1: PullJumper->setJumperState(jsLeft); break;
    case 2: PullJumper->setJumperState(jsOpen); break;
    default: break;
    }
}

void TMainForm::PullJumperClick(QObject *)
{
    PullCombo->setCurrentIndex(pullIndex(PullJumper->jumperState()));
}

std::array<TTwoJumper *, 4> TMainForm::highJumpers() const
{
    return {High50Jumper, High33Jumper, High25Jumper, High18Jumper};
}

void TMainForm::selectClosedHighItem()
{
    const auto order = highJumpers();
    // The first closed jumper wins: with 3.3V and 1.8V both closed, the index is 1.
    for (int i = 0; i < int(order.size()); ++i)
        if (order[i]->closed()) {
            HighCombo->setCurrentIndex(i);
            return;
        }
}

void TMainForm::HighPanelEnter(QObject *)
{
    selectClosedHighItem();
}

void TMainForm::HighComboChange(QObject *)
{
    const auto order = highJumpers();
    // Exactly the selected jumper ends up closed; an index of -1 opens all four.
    for (int i = 0; i < int(order.size()); ++i)
        order[i]->setClosed(HighCombo->currentIndex() == i);
}

void TMainForm::HighJumperClick(QObject *sender)
{
    auto *clicked = qobject_cast<TTwoJumper *>(sender);
    if (!clicked)
        return;
    // The clicked jumper is already closed by the time this handler runs. It stays the only closed
    // one: the others are opened and the combo is set to its index.
    if (clicked->closed()) {
        const auto order = highJumpers();
        for (int i = 0; i < int(order.size()); ++i) {
            if (order[i] == clicked)
                HighCombo->setCurrentIndex(i);
            else
                order[i]->setClosed(false);
        }
        return;
    }
    // The closed jumper was clicked: the cap moves one place toward 1.8 V, from there back to 2.5 V.
    High18Jumper->setClosed(clicked == High25Jumper);
    High25Jumper->setClosed(clicked == High18Jumper || clicked == High33Jumper);
    High33Jumper->setClosed(clicked == High50Jumper);
    High50Jumper->setClosed(false);
    selectClosedHighItem();
}

QString TMainForm::SetSupGetCardString(QObject *, int cardIndex)
{
    uint32_t deviceId = 0;
    uint32_t base = 0;
    // A zero return gives empty text; the two null pointers skip values that are not needed here.
    if (QueryCardInfo(cardIndex, &deviceId, &base, nullptr, nullptr) == 0)
        return QString();
    return CardText(deviceId, base);
}
