// The program's main window, built from its description: the board photo with its circles,
// the two option panels, the menu and the setup supporter. Its handlers keep each option
// group's jumper drawing and combo box in step, and name the boards the driver reports.
#pragma once

#include "TForm.h"

#include <array>

class TBoardHighlight;
class TBoardImage;
class TComboBox;
class TLabel;
class TMainMenu;
class TMenuItem;
class TRadioPanel;
class TSetupSupporter;
class TThreeJumper;
class TTwoJumper;

class TMainForm : public TForm
{
    Q_OBJECT
public:
    TMainForm();

    // Hooks the application's idle event to the supporter's one-time build.
    Q_INVOKABLE void FormCreate(QObject *sender);
    // Closes the main window, which ends the program.
    Q_INVOKABLE void Exit2Click(QObject *sender);
    // Shows the instructions window.
    Q_INVOKABLE void Howtousethisprogram1Click(QObject *sender);
    // Shows the technical-support window.
    Q_INVOKABLE void TechnicalSupport1Click(QObject *sender);

    // Option rules of the pull-resistor group.
    Q_INVOKABLE void PullPanelEnter(QObject *sender);
    Q_INVOKABLE void PullComboChange(QObject *sender);
    Q_INVOKABLE void PullJumperClick(QObject *sender);
    // Option rules of the logic-high group.
    Q_INVOKABLE void HighPanelEnter(QObject *sender);
    Q_INVOKABLE void HighComboChange(QObject *sender);
    Q_INVOKABLE void HighJumperClick(QObject *sender);

    // The text for board cardIndex: its model and base address, or empty when the driver
    // does not know it or it is no board of the family.
    Q_INVOKABLE QString SetSupGetCardString(QObject *sender, int cardIndex);

    // Every component of the description, by its name, in the description's order; resolved
    // once the description is read (none where the description lacks one of that class).
    TBoardImage *BoardImage1 = nullptr;
    TBoardHighlight *PullHighlight0 = nullptr;
    TBoardHighlight *PullHighlight1 = nullptr;
    TBoardHighlight *PullHighlight2 = nullptr;
    TBoardHighlight *PullHighlight3 = nullptr;
    TBoardHighlight *PullHighlight4 = nullptr;
    TBoardHighlight *HighHighlight = nullptr;
    TRadioPanel *HighPanel = nullptr;
    TLabel *Label1 = nullptr;
    TTwoJumper *High18Jumper = nullptr;
    TTwoJumper *High25Jumper = nullptr;
    TTwoJumper *High33Jumper = nullptr;
    TTwoJumper *High50Jumper = nullptr;
    TLabel *Label3 = nullptr;
    TLabel *Label4 = nullptr;
    TLabel *Label5 = nullptr;
    TComboBox *HighCombo = nullptr;
    TRadioPanel *PullPanel = nullptr;
    TThreeJumper *PullJumper = nullptr;
    TLabel *Label2 = nullptr;
    TComboBox *PullCombo = nullptr;
    TMainMenu *MainMenu1 = nullptr;
    TMenuItem *File1 = nullptr;
    TMenuItem *Exit2 = nullptr;
    TMenuItem *Help1 = nullptr;
    TMenuItem *Howtousethisprogram1 = nullptr;
    TMenuItem *TechnicalSupport1 = nullptr;
    TSetupSupporter *SetSup = nullptr;

    void loaded() override;

private:
    // The logic-high jumpers in the order of HighCombo's items, from 5V down to 1.8V.
    std::array<TTwoJumper *, 4> highJumpers() const;
    // Selects the HighCombo item of the first closed jumper from 5V down; none closed: no change.
    void selectClosedHighItem();
};
