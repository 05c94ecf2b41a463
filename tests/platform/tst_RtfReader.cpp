/*
 * Checks RtfReader::read and RtfEscape against expected text, paragraphs and character formats.
 * Most inputs are short byte strings that body wraps in an RTF header. The larger productDocument
 * builds an instructions text with RtfEscape and is checked block by block. Helpers turn a
 * QTextDocument back into block texts, or into the one character format of a run of text, and fail
 * the test when a run mixes formats. Malformed and random inputs check that read reports a problem
 * through its return value and its warning together, while still leaving readable text and a
 * document that lays out.
 */
#include "RtfReader.h"

#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The instructions window's document as the setup supporter assembles it, for the product:
// series name on, multi-port note and cards hint present.
QByteArray productDocument()
{
    // Both names go through RtfEscape the way supplied names do, so characters that RTF treats
    // specially are covered as well.
    const QString company = RtfEscape(QStringLiteral("Velmar"));
    const QString card = RtfEscape(QStringLiteral("QRT-216/224/232(X)"));
    QString rtf;
    // The order of the colour table fixes the indices used below: \cf0 is the dark grey body
    // colour, \cf1 yellow, \cf2 blue and \cf3 red, matching the QColor constants at the end of
    // this namespace. \fs32 and \fs24 count half-points, so they give 16-point and 12-point text.
    rtf += QStringLiteral(R"({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fprq2\fcharset0 Verdana;}})"
                          R"({\colortbl\red64\green64\blue64;\red255\green255\blue64;\red64\green64\blue255;\red255\green64\blue64;})"
                          R"(\viewkind4\uc1\pard\f0\cf0)")
        + QStringLiteral("\r\n") + QStringLiteral(R"(\fs32 {\b )");
    rtf += company + QLatin1Char(' ') + card + QStringLiteral(" Series");
    rtf += QStringLiteral(R"( Settings Program}\fs24)");
    // The reader ignores each \r\n between source lines; only the paired \par marks make the
    // paragraph and the blank line after it.
    rtf += QStringLiteral("\r\n") + QStringLiteral(R"(\par\par This program will help you configure the option jumpers and settings associated with this product. You should have the product in-hand when first using this program.)");
    rtf += QStringLiteral("\r\n") + QStringLiteral(R"(\par\par {\cf1\fs24\b Yellow circles} provide information on configuring jumpers and switches.)");
    rtf += QStringLiteral("\r\n") + QStringLiteral(R"(\par\par {\cf2\fs24\b Blue circles} are informational only. They provide information on standard and optional features of the product family.)");
    rtf += QStringLiteral("\r\n") + QStringLiteral(R"(\par\par {\cf3\fs24\b Red circles} handle calibration and types of configuration that require actually controlling the hardware device. Run this settings program again once the card is installed. )");
    rtf += QStringLiteral(R"(Repeat the {\cf1 setup circles} (using the same settings) to configure this program, then perform the {\cf3 calibration circles}.)");
    rtf += QStringLiteral("\r\n") + QStringLiteral(R"(\par\par Mouse over the highlight circles to see configuration or information popups for {\cf1 setup}, {\cf2 features}, and {\cf3 calibration}. Click a highlight circle to make its popup remain on-screen. )");
    rtf += QStringLiteral("You can have all or as many of these popups onscreen at the same time as you desire.");
    rtf += QStringLiteral("\r\n") + QStringLiteral(R"(\par\par {\fs32\b Note:} Make sure to set the jumpers for each option group \emdash  the configuration options for each port are handled identically; )");
    rtf += QStringLiteral("this program only shows the setup once, but you need to perform this setup for each group of options on your device.");
    rtf += QStringLiteral("\r\n") + QStringLiteral(R"(\par\par To see a list of )") + card
        + QStringLiteral(" cards installed, click \"Display ") + card
        + QStringLiteral(" Cards Installed\" under the File menu.");
    rtf += QStringLiteral("}");
    // toLatin1 loses nothing here, because the literals and RtfEscape's output are plain ASCII.
    return rtf.toLatin1();
}

// Collects each block's text in order. An empty paragraph gives an empty string, so blank lines
// stay visible in comparisons.
QStringList blockTexts(const QTextDocument &doc)
{
    QStringList texts;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts;
}

// The format of the characters [from, from + length) of the given block; fails unless they
// all share one.
QTextCharFormat formatOfRange(const QTextDocument &doc, int blockNumber, int from, int length)
{
    const QTextBlock block = doc.findBlockByNumber(blockNumber);
    QTextCursor cursor(block);
    QTextCharFormat first;
    // Compares the format after each character with the first one. For example, from 2 with length
    // 3 reads the formats at block offsets 3, 4 and 5, which belong to characters 2, 3 and 4.
    for (int i = 0; i < length; ++i) {
        cursor.setPosition(block.position() + from + i + 1); // the format is the character's before
        if (i == 0)
            first = cursor.charFormat();
        else if (cursor.charFormat() != first) {
            // qFail records the failure but does not leave the calling test function, so an empty
            // format is returned for the remaining checks to compare against.
            QTest::qFail(qPrintable(QStringLiteral("block %1 changes format at %2").arg(blockNumber).arg(from + i)),
                         __FILE__, __LINE__);
            return {};
        }
    }
    return first;
}

QTextCharFormat formatOf(const QTextDocument &doc, int blockNumber, const QString &needle)
{
    // Only the first occurrence of the needle in the block is used.
    const int at = doc.findBlockByNumber(blockNumber).text().indexOf(needle);
    if (at < 0) {
        QTest::qFail(qPrintable(QStringLiteral("\"%1\" not in block %2").arg(needle).arg(blockNumber)),
                     __FILE__, __LINE__);
        return {};
    }
    return formatOfRange(doc, blockNumber, at, int(needle.size()));
}

QColor colourOf(const QTextCharFormat &format)
{
    // A format without a foreground brush gives an invalid QColor. The data rows write such text's
    // colour as a default-constructed QColor.
    return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
}

QByteArray body(const QByteArray &text)
{
    return "{\\rtf1\\ansi\\uc1 " + text + "}";
}

QString readText(const QByteArray &rtf, bool *ok = nullptr)
{
    QTextDocument doc;
    // The document is filled even when read returns false, so malformed rows can still compare the
    // text that was recovered.
    const bool read = RtfReader::read(rtf, &doc);
    if (ok)
        *ok = read;
    return doc.toRawText();
}

// Rejects every character below 0x20 except tab, and the two code points tested here. A surrogate
// is accepted only as a high one followed by a low one, and such a pair is stepped over as one
// character.
bool isSensibleText(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1)
            return false;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

// These have the same components as entries 0 to 3 of the product document's colour table.
const QColor DarkGrey(64, 64, 64);
const QColor Yellow(255, 255, 64);
const QColor Blue(64, 64, 255);
const QColor Red(255, 64, 64);

} // namespace

class TestRtfReader : public QObject
{
    Q_OBJECT

private slots:
    void shouldGiveTheProductDocumentsParagraphs();
    void shouldGiveTheProductDocumentsFormats_data();
    void shouldGiveTheProductDocumentsFormats();
    void shouldReadCharactersAsTheirText_data();
    void shouldReadCharactersAsTheirText();
    void shouldFollowTheParagraphMarks_data();
    void shouldFollowTheParagraphMarks();
    void shouldHoldTheParagraphFormatUntilPard();
    void shouldGiveAnEmptyParagraphTheSizeAtItsMark();
    void shouldFollowGroupsAndWordsInCharacterFormats_data();
    void shouldFollowGroupsAndWordsInCharacterFormats();
    void shouldKeepTheFontSizeSensible_data();
    void shouldKeepTheFontSizeSensible();
    void shouldTakeFamiliesFromTheFontTable_data();
    void shouldTakeFamiliesFromTheFontTable();
    void shouldLeaveTheFamilyOpenForAnUnknownFontNumber();
    void shouldEscapeTextAsRtf_data();
    void shouldEscapeTextAsRtf();
    void shouldReadEscapedTextBackUnchanged_data();
    void shouldReadEscapedTextBackUnchanged();
    void shouldGiveSensibleTextForMalformedInput_data();
    void shouldGiveSensibleTextForMalformedInput();
    void shouldKeepFormattingInItsGroupWhenNestingIsFlattened();
    void shouldNeverBreakTheDocumentOnGarbage_data();
    void shouldNeverBreakTheDocumentOnGarbage();
};

void TestRtfReader::shouldGiveTheProductDocumentsParagraphs()
{
    QTextDocument doc;
    // The stale text and the stale warning show that read replaces earlier contents and clears the
    // warning when the input is well formed.
    doc.setPlainText(QStringLiteral("left over from before"));
    QString warning = QStringLiteral("stale");
    QVERIFY(RtfReader::read(productDocument(), &doc, &warning));
    QCOMPARE(warning, QString());

    const QStringList expected{
        QStringLiteral("Velmar QRT-216/224/232(X) Series Settings Program"),
        QString(),
        QStringLiteral("This program will help you configure the option jumpers and settings associated with this product. You should have the product in-hand when first using this program."),
        QString(),
        QStringLiteral("Yellow circles provide information on configuring jumpers and switches."),
        QString(),
        QStringLiteral("Blue circles are informational only. They provide information on standard and optional features of the product family."),
        QString(),
        QStringLiteral("Red circles handle calibration and types of configuration that require actually controlling the hardware device. Run this settings program again once the card is installed. Repeat the setup circles (using the same settings) to configure this program, then perform the calibration circles."),
        QString(),
        QStringLiteral("Mouse over the highlight circles to see configuration or information popups for setup, features, and calibration. Click a highlight circle to make its popup remain on-screen. You can have all or as many of these popups onscreen at the same time as you desire."),
        QString(),
        QStringLiteral("Note: Make sure to set the jumpers for each option group \u2014 the configuration options for each port are handled identically; this program only shows the setup once, but you need to perform this setup for each group of options on your device."),
        QString(),
        QStringLiteral("To see a list of QRT-216/224/232(X) cards installed, click \"Display QRT-216/224/232(X) Cards Installed\" under the File menu."),
    };
    // The even blocks carry the text; each odd block is the empty paragraph made by the second
    // \par of a pair.
    QCOMPARE(blockTexts(doc), expected);

    // The blank lines are lines of the body's 12-point text.
    for (int i = 1; i < expected.size(); i += 2)
        QCOMPARE(doc.findBlockByNumber(i).charFormat().fontPointSize(), 12.0);
}

void TestRtfReader::shouldGiveTheProductDocumentsFormats_data()
{
    // Each row names a block, a run of text in it, and the format that the whole run must have.
    // Title and Note are \fs32 (16 pt); everything else is \fs24 (12 pt).
    QTest::addColumn<int>("block");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("title") << 0 << "Velmar QRT-216/224/232(X) Series Settings Program" << 16.0
                           << true << DarkGrey;
    QTest::newRow("body") << 2 << "This program will help" << 12.0 << false << DarkGrey;
    QTest::newRow("Yellow circles") << 4 << "Yellow circles" << 12.0 << true << Yellow;
    // The space after the closing brace is outside the bold yellow group, so it returns to plain
    // dark grey.
    QTest::newRow("after Yellow circles") << 4 << " provide information" << 12.0 << false
                                          << DarkGrey;
    QTest::newRow("Blue circles") << 6 << "Blue circles" << 12.0 << true << Blue;
    QTest::newRow("Red circles") << 8 << "Red circles" << 12.0 << true << Red;
    QTest::newRow("setup circles") << 8 << "setup circles" << 12.0 << false << Yellow;
    QTest::newRow("calibration circles") << 8 << "calibration circles" << 12.0 << false << Red;
    QTest::newRow("setup") << 10 << "setup" << 12.0 << false << Yellow;
    QTest::newRow("features") << 10 << "features" << 12.0 << false << Blue;
    QTest::newRow("calibration") << 10 << "calibration" << 12.0 << false << Red;
    QTest::newRow("between the words") << 10 << ", and " << 12.0 << false << DarkGrey;
    QTest::newRow("Note") << 12 << "Note:" << 16.0 << true << DarkGrey;
    QTest::newRow("after Note") << 12 << " Make sure" << 12.0 << false << DarkGrey;
    // In the source, \emdash is followed by two spaces. The first ends the control word and the
    // second stays as text, giving a space on each side of the dash.
    QTest::newRow("em dash") << 12 << "group \u2014 the" << 12.0 << false << DarkGrey;
    QTest::newRow("cards hint") << 14 << "To see a list of QRT-216/224/232(X) cards" << 12.0
                                << false << DarkGrey;
}

void TestRtfReader::shouldGiveTheProductDocumentsFormats()
{
    QFETCH(int, block);
    QFETCH(QString, text);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(QColor, colour);
    QTextDocument doc;
    QVERIFY(RtfReader::read(productDocument(), &doc));

    const QTextCharFormat format = formatOf(doc, block, text);
    // Every run must carry the Verdana family from \f0, and the SansSerif hint that goes with its
    // \fswiss entry.
    QCOMPARE(format.fontFamilies().toStringList(), QStringList{QStringLiteral("Verdana")});
    QCOMPARE(format.fontStyleHint(), QFont::SansSerif);
    QCOMPARE(format.fontPointSize(), points);
    // Bold is checked as a weight of at least QFont::Bold, not as one exact weight.
    QCOMPARE(format.fontWeight() >= QFont::Bold, bold);
    QCOMPARE(colourOf(format), colour);
}

void TestRtfReader::shouldReadCharactersAsTheirText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // Hex escapes and raw bytes above 0x7F are read as code page 1252. A byte with no character
    // there becomes U+FFFD.
    QTest::newRow("hex euro") << QByteArray(R"(\'80)") << QStringLiteral("€");
    QTest::newRow("hex curly quotes") << QByteArray(R"(\'93Hi\'94)") << QStringLiteral("“Hi”");
    QTest::newRow("hex Latin-1 letter") << QByteArray(R"(caf\'e9)") << QStringLiteral("café");
    QTest::newRow("hex upper-case digits") << QByteArray(R"(\'C9t\'C9)") << QStringLiteral("ÉtÉ");
    QTest::newRow("hex unassigned byte") << QByteArray(R"(a\'81b)") << QStringLiteral("a\uFFFDb");
    // A hex-escaped brace is ordinary text; it neither opens nor closes a group.
    QTest::newRow("hex brace is text") << QByteArray(R"(\'7bx\'7d)") << QStringLiteral("{x}");
    QTest::newRow("raw cp1252 byte") << QByteArray("\x80 \x97") << QStringLiteral("€ —");
    QTest::newRow("unicode skips its fallback") << QByteArray(R"(\u8212?x)") << QStringLiteral("—x");
    // The fallback may be a hex escape, which counts as one character.
    QTest::newRow("unicode fallback in hex") << QByteArray(R"(\u8364\'80x)") << QStringLiteral("€x");
    QTest::newRow("uc0 keeps fallback") << QByteArray(R"(\uc0\u8212?)") << QStringLiteral("—?");
    QTest::newRow("uc2 skips two") << QByteArray(R"(\uc2\u233e\'e9x)") << QStringLiteral("éx");
    QTest::newRow("uc scoped to its group")
        << QByteArray(R"({\uc2\u8212??}\u8212?x)") << QStringLiteral("——x");
    QTest::newRow("fallback ends at a brace") << QByteArray(R"(\uc3\u8212?{x})") << QStringLiteral("—x");
    QTest::newRow("fallback counts a control word")
        << QByteArray(R"(\uc2\u8212\emdash ?x)") << QStringLiteral("—x");
    // Negative values are 16-bit units offset by 65536: -10179 and -8704 are 55357 and 56832.
    // These are a high and a low surrogate, which combine into U+1F600.
    QTest::newRow("negative unicode pair")
        << QByteArray(R"(\u-10179?\u-8704?)") << QStringLiteral("\U0001F600");
    // A high surrogate with no low one after it becomes U+FFFD.
    QTest::newRow("lone surrogate replaced") << QByteArray(R"(\u-10179?x)") << QStringLiteral("\uFFFDx");
    // Values above 65535, and the control code points in the next row, produce no text at all.
    QTest::newRow("unicode out of range dropped") << QByteArray(R"(\u70000?x)") << QStringLiteral("x");
    QTest::newRow("unicode controls dropped")
        << QByteArray(R"(\u13?\u10?\u8233?\u64976?x)") << QStringLiteral("x");
    QTest::newRow("escaped symbols") << QByteArray(R"(a\\b\{c\}d)") << QStringLiteral("a\\b{c}d");
    // \~, \- and \_ give the non-breaking space, the soft hyphen and the non-breaking hyphen.
    QTest::newRow("spaces and hyphens")
        << QByteArray(R"(a\~b\-c\_d)") << QStringLiteral("a\u00A0b\u00ADc\u2011d");
    QTest::newRow("named punctuation")
        << QByteArray(R"(\lquote x\rquote  \ldblquote y\rdblquote \bullet\endash\emdash)")
        << QStringLiteral("‘x’ “y”•–—");
    // \line gives U+2028, a line break inside the paragraph rather than a new block.
    QTest::newRow("tab and line") << QByteArray(R"(a\tab b\line c)") << QStringLiteral("a\tb\u2028c");
    // Only the first space after a control word delimits it; the second space is text.
    QTest::newRow("one delimiting space") << QByteArray(R"(\b  x)") << QStringLiteral(" x");
    // Digits end the parameter: \fs20abc gives size 20 followed by the text abc, and the - after
    // \b0 is text.
    QTest::newRow("parameter ends the word") << QByteArray(R"(\fs20abc\b0-x)") << QStringLiteral("abc-x");
    QTest::newRow("source line ends ignored") << QByteArray("a\r\nb\rc\nd") << QStringLiteral("abcd");
    // Unknown control words are dropped together with their parameters, including the negative -3
    // of \xyz.
    QTest::newRow("unknown words ignored")
        << QByteArray(R"(\foo12 bar \xyz-3baz)") << QStringLiteral("bar baz");
    // A {\* ...} group is skipped whole, including any groups nested inside it.
    QTest::newRow("ignorable destination")
        << QByteArray(R"({\*\generator Writer 1.0;}y)") << QStringLiteral("y");
    QTest::newRow("ignorable destination with groups")
        << QByteArray(R"({\*\foo {nested {text}}}y)") << QStringLiteral("y");
    QTest::newRow("destinations without text")
        << QByteArray(R"({\info{\title t}{\author a}}{\stylesheet{\s0 Normal;}}{\pict\pngblip 89504e47}z)")
        << QStringLiteral("z");
    // \bin4 takes the next four bytes as data, braces and backslash included, so those bytes
    // neither change the nesting nor show as text.
    QTest::newRow("binary data skipped") << QByteArray(R"({\pict\bin4 }{\}}z)") << QStringLiteral("z");
    // A group that starts with an unknown word not marked by \* still shows its text.
    QTest::newRow("unknown destination shows text") << QByteArray(R"({\foo bar})") << QStringLiteral("bar");
    // Only the field's result shows; its instruction sits in an ignorable group.
    QTest::newRow("field result shown")
        << QByteArray(R"({\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}})") << QStringLiteral("link");
}

void TestRtfReader::shouldReadCharactersAsTheirText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    bool ok = false;
    QCOMPARE(readText(body(rtf), &ok), text);
    QVERIFY(ok);
}

void TestRtfReader::shouldFollowTheParagraphMarks_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("blocks");
    QTest::newRow("par") << QByteArray(R"(a\par b)") << QStringList{"a", "b"};
    QTest::newRow("par par gives a blank line") << QByteArray(R"(a\par\par b)") << QStringList{"a", "", "b"};
    // A \par that ends the input still leaves an empty last block.
    QTest::newRow("par at the end") << QByteArray(R"(a\par)") << QStringList{"a", ""};
    // A backslash before a line feed acts as \par; \page and \sect also end the paragraph.
    QTest::newRow("backslash line feed") << QByteArray("a\\\nb") << QStringList{"a", "b"};
    QTest::newRow("page and sect") << QByteArray(R"(a\page b\sect c)") << QStringList{"a", "b", "c"};
    QTest::newRow("par inside a group") << QByteArray(R"({\b a\par b})") << QStringList{"a", "b"};
}

void TestRtfReader::shouldFollowTheParagraphMarks()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, blocks);
    QTextDocument doc;
    QVERIFY(RtfReader::read(body(rtf), &doc));
    QCOMPARE(blockTexts(doc), blocks);
}

void TestRtfReader::shouldHoldTheParagraphFormatUntilPard()
{
    QTextDocument doc;
    // \qc stays in force across \par until \pard. \qr inside a group ends with that group, so e is
    // left-aligned again. \qj applies to the last paragraph even though it has no \par.
    QVERIFY(RtfReader::read(body(R"(\qc a\par b\par\pard c\par{\qr d\par}e\par\qj f)"), &doc));
    QCOMPARE(blockTexts(doc), (QStringList{"a", "b", "c", "d", "e", "f"}));
    const QList<Qt::Alignment> expected{Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignLeft,
                                        Qt::AlignRight,   Qt::AlignLeft,    Qt::AlignJustify};
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(doc.findBlockByNumber(i).blockFormat().alignment(), expected.at(i));
}

void TestRtfReader::shouldGiveAnEmptyParagraphTheSizeAtItsMark()
{
    QTextDocument doc;
    // The empty block 1 takes the size in force at its \par, which is the \fs20 set between the
    // two marks (10 pt), not the 20 pt of a.
    QVERIFY(RtfReader::read(body(R"(\fs40 a\par\fs20\par\fs32 b)"), &doc));
    QCOMPARE(blockTexts(doc), (QStringList{"a", "", "b"}));
    QCOMPARE(doc.findBlockByNumber(1).charFormat().fontPointSize(), 10.0);
    QCOMPARE(doc.findBlockByNumber(2).charFormat().fontPointSize(), 16.0);
}

void TestRtfReader::shouldFollowGroupsAndWordsInCharacterFormats_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QColor>("colour");
    // A default QColor stands for "no foreground set"; colourOf returns the same value for such
    // text.
    const QColor none;
    QTest::newRow("a: default font, fs20") << "a" << "Verdana" << 10.0 << false << false << false << none;
    QTest::newRow("b: group formats") << "b" << "Times New Roman" << 15.0 << true << true << true
                                      << QColor(255, 0, 0);
    QTest::newRow("c: group restored") << "c" << "Verdana" << 10.0 << false << false << false << none;
    QTest::newRow("d: bold") << "d" << "Verdana" << 10.0 << true << false << false << none;
    QTest::newRow("e: b0") << "e" << "Verdana" << 10.0 << false << false << false << none;
    // \plain returns to the default font \f0 and the 12-point default size, not to the earlier
    // \fs20, and it clears bold.
    QTest::newRow("f: plain") << "f" << "Verdana" << 12.0 << false << false << false << none;
    // \cf2 has components 999, -5 and 300, which are expected as 255, 0 and 255: each component is
    // clamped to 0–255.
    QTest::newRow("g: clamped components") << "g" << "Verdana" << 12.0 << false << false << false
                                           << QColor(255, 0, 255);
    // Table entry 0 is empty (the lone ; at the start of the table), so \cf0 sets no colour. \cf9
    // lies past the three entries and also sets none.
    QTest::newRow("h: auto entry") << "h" << "Verdana" << 12.0 << false << false << false << none;
    QTest::newRow("i: index past table") << "i" << "Verdana" << 12.0 << false << false << false << none;
    QTest::newRow("j: ul0") << "j" << "Verdana" << 12.0 << false << false << false
                            << QColor(255, 0, 0);
    QTest::newRow("k: ulnone") << "k" << "Verdana" << 12.0 << false << false << false << none;
}

void TestRtfReader::shouldFollowGroupsAndWordsInCharacterFormats()
{
    QFETCH(QString, letter);
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(QColor, colour);
    QTextDocument doc;
    // Everything is in one paragraph with one letter per formatting state, so each row finds its
    // letter through formatOf.
    QVERIFY(RtfReader::read(
        R"({\rtf1{\fonttbl{\f0\fswiss Verdana;}{\f1\froman Times New Roman;}})"
        R"({\colortbl;\red255\green0\blue0;\red999\green-5\blue300;}\deff0)"
        R"(\fs20 a{\b\i\ul\f1\fs30\cf1 b}c\b d\b0 e\plain f\cf2 g\cf0 h\cf9 i{\ul\cf1\ul0 j}{\ul\ulnone k}})",
        &doc));
    QCOMPARE(doc.toRawText(), QStringLiteral("abcdefghijk"));

    const QTextCharFormat format = formatOf(doc, 0, letter);
    QCOMPARE(format.fontFamilies().toStringList(), QStringList{family});
    // The style hint follows the font table: \fswiss gives SansSerif and \froman gives Serif.
    QCOMPARE(format.fontStyleHint(), family == "Verdana" ? QFont::SansSerif : QFont::Serif);
    QCOMPARE(format.fontPointSize(), points);
    QCOMPARE(format.fontWeight() >= QFont::Bold, bold);
    QCOMPARE(format.fontItalic(), italic);
    QCOMPARE(format.fontUnderline(), underline);
    QCOMPARE(colourOf(format), colour);
}

void TestRtfReader::shouldKeepTheFontSizeSensible_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<double>("points");
    // \fs counts half-points. The huge value is clamped to the same 1638 points as 3276, and \fs7
    // gives 3.5 points.
    QTest::newRow("huge") << QByteArray(R"(\fs99999999999 x)") << 1638.0;
    QTest::newRow("largest") << QByteArray(R"(\fs3276 x)") << 1638.0;
    QTest::newRow("odd half-points") << QByteArray(R"(\fs7 x)") << 3.5;
    // A zero, negative or missing parameter falls back to the 12-point default, not to the earlier
    // \fs30.
    QTest::newRow("zero gives default") << QByteArray(R"(\fs0 x)") << 12.0;
    QTest::newRow("negative gives default") << QByteArray(R"(\fs-4 x)") << 12.0;
    QTest::newRow("no parameter gives default") << QByteArray(R"(\fs30\fs x)") << 12.0;
}

void TestRtfReader::shouldKeepTheFontSizeSensible()
{
    QFETCH(QByteArray, rtf);
    QFETCH(double, points);
    QTextDocument doc;
    QVERIFY(RtfReader::read(body(rtf), &doc));
    QCOMPARE(formatOf(doc, 0, QStringLiteral("x")).fontPointSize(), points);
}

void TestRtfReader::shouldTakeFamiliesFromTheFontTable_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("family");
    // Entries may sit in their own groups or run together. They may leave out the ;, may carry
    // hex-escaped cp1252 names, and may contain ignorable subgroups whose text stays out of the
    // name.
    QTest::newRow("entries in groups") << QByteArray(R"({\fonttbl{\f0 Verdana;}{\f1 Tahoma;}}\f1 x)")
                                       << "Tahoma";
    QTest::newRow("entries without groups")
        << QByteArray(R"({\fonttbl\f0\fswiss Helvetica;\f1\fmodern Courier New;}\f1 x)") << "Courier New";
    QTest::newRow("entry without semicolon") << QByteArray(R"({\fonttbl{\f0 Verdana}}\f0 x)") << "Verdana";
    QTest::newRow("name in cp1252") << QByteArray(R"({\fonttbl{\f0 Caf\'e9 Sans;}}\f0 x)") << "Café Sans";
    QTest::newRow("ignorable parts of an entry")
        << QByteArray(R"({\fonttbl{\f0\fswiss{\*\panose 020b0604020202020204}Arial{\*\falt Helvetica};}}\f0 x)")
        << "Arial";
    // \deff picks the font used before any \f, even when it comes before the table. \plain returns
    // to that font even after \f0.
    QTest::newRow("default font") << QByteArray(R"(\deff1{\fonttbl{\f0 Verdana;}{\f1 Tahoma;}}x)") << "Tahoma";
    QTest::newRow("plain returns to default")
        << QByteArray(R"(\deff1{\fonttbl{\f0 Verdana;}{\f1 Tahoma;}}\f0\plain x)") << "Tahoma";
}

void TestRtfReader::shouldTakeFamiliesFromTheFontTable()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, family);
    QTextDocument doc;
    QVERIFY(RtfReader::read(body(rtf), &doc));
    QCOMPARE(doc.toRawText(), QStringLiteral("x"));
    QCOMPARE(formatOf(doc, 0, QStringLiteral("x")).fontFamilies().toStringList(), QStringList{family});
}

void TestRtfReader::shouldLeaveTheFamilyOpenForAnUnknownFontNumber()
{
    QTextDocument doc;
    QVERIFY(RtfReader::read(body(R"({\fonttbl{\f0 Verdana;}}\f7 x)"), &doc));
    // An \f number that is not in the table leaves FontFamilies unset instead of guessing a
    // family.
    QVERIFY(!formatOf(doc, 0, QStringLiteral("x")).hasProperty(QTextFormat::FontFamilies));
}

void TestRtfReader::shouldEscapeTextAsRtf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    // Characters that RTF reads literally pass unchanged; a backslash or a brace gets a backslash
    // in front.
    QTest::newRow("ASCII unchanged") << "QRT-216/224/232(X) & Co." << "QRT-216/224/232(X) & Co.";
    QTest::newRow("backslash") << "a\\b" << "a\\\\b";
    QTest::newRow("braces") << "{}" << "\\{\\}";
    QTest::newRow("Latin-1") << QStringLiteral("é") << "\\'e9";
    QTest::newRow("cp1252 euro") << QStringLiteral("€") << "\\'80";
    QTest::newRow("cp1252 quote") << QStringLiteral("“") << "\\'93";
    QTest::newRow("beyond cp1252") << QStringLiteral("日本") << "\\u26085?\\u26412?";
    // Values above 32767 are written as negative numbers: U+FF04 is 65284, and 65284 - 65536 =
    // -252.
    QTest::newRow("upper half negative") << QStringLiteral("\uFF04") << "\\u-252?";
    QTest::newRow("C1 control not cp1252") << QStringLiteral("\u0081") << "\\u129?";
    // Tab and line feed become \tab and \line followed by a delimiting space. Carriage return and
    // the other control characters are dropped.
    QTest::newRow("tab and line feed") << "a\tb\nc" << "a\\tab b\\line c";
    QTest::newRow("controls dropped") << "a\x01\rb\x7f" << "ab";
}

void TestRtfReader::shouldEscapeTextAsRtf()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(RtfEscape(text), escaped);
}

void TestRtfReader::shouldReadEscapedTextBackUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("backslash path") << QStringLiteral("C:\\dir\\file");
    QTest::newRow("braces") << QStringLiteral("{a}b}{");
    QTest::newRow("control words") << QStringLiteral("}\\par{\\b0\\fs99 x");
    // Text that looks like escapes must come back as the same characters, not as what those
    // escapes would stand for.
    QTest::newRow("hex and unicode lookalikes") << QStringLiteral("\\'41\\u65?");
    QTest::newRow("accents") << QStringLiteral("Société Générale");
    QTest::newRow("cp1252 extras") << QStringLiteral("€ und „Zitat“ – ok™");
    QTest::newRow("CJK") << QStringLiteral("日本");
    QTest::newRow("surrogate pair") << QStringLiteral("\U0001F600 board");
    // Leading spaces must survive the delimiting space after \b. The é9f row checks that a hex
    // escape takes exactly two digits, leaving 9f as text.
    QTest::newRow("spaces at the ends") << QStringLiteral("  two  ");
    QTest::newRow("digits and letters after a hex") << QStringLiteral("é9f abc");
}

void TestRtfReader::shouldReadEscapedTextBackUnchanged()
{
    QFETCH(QString, text);
    const QString escaped = RtfEscape(text);
    // The escaped text must be printable ASCII, so that toLatin1 below carries it over unchanged.
    for (const QChar c : escaped)
        QVERIFY2(c.unicode() >= 0x20 && c.unicode() < 0x7F, qPrintable(escaped));

    // Placed as a supplied name is: inside a bold group, between plain text.
    const QString rtf = QStringLiteral(R"({\rtf1\ansi\uc1 A{\b )") + escaped
        + QStringLiteral(R"(}Z\par next})");
    QTextDocument doc;
    QString warning;
    QVERIFY2(RtfReader::read(rtf.toLatin1(), &doc, &warning), qPrintable(warning));
    // The bold group must end exactly where the text ends. An escape that let a brace or a control
    // word through would change the text or shift bold or size onto Z.
    QCOMPARE(blockTexts(doc), (QStringList{QLatin1Char('A') + text + QLatin1Char('Z'), "next"}));
    const int length = int(text.size());
    // The first character, the escaped run and the final character are checked separately: only
    // the run is bold, and Z is back at the 12-point default.
    QVERIFY(formatOfRange(doc, 0, 0, 1).fontWeight() < QFont::Bold);
    QVERIFY(formatOfRange(doc, 0, 1, length).fontWeight() >= QFont::Bold);
    QVERIFY(formatOfRange(doc, 0, 1 + length, 1).fontWeight() < QFont::Bold);
    QCOMPARE(formatOfRange(doc, 0, 1 + length, 1).fontPointSize(), 12.0);
}

void TestRtfReader::shouldGiveSensibleTextForMalformedInput_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // wellFormed means that read returns true and leaves the warning empty. The text is expected
    // in either case.
    QTest::addColumn<bool>("wellFormed");
    const QByteArray open10000(10000, '{');
    const QByteArray close10000(10000, '}');
    QTest::newRow("well-formed") << QByteArray("{\\rtf1 x}") << "x" << true;
    QTest::newRow("line ends around it") << QByteArray("\r\n {\\rtf1 x}\r\n") << "x" << true;
    // The 12-byte length keeps the NUL in the input. A NUL and line ends after the final brace are
    // still well formed; other text there is not.
    QTest::newRow("NUL after the end") << QByteArray("{\\rtf1 a}\0\r\n", 12) << "a" << true;
    QTest::newRow("empty input") << QByteArray() << "" << false;
    // Without the header the text is still read, with the braces acting as groups, but the input
    // counts as malformed.
    QTest::newRow("plain text without header") << QByteArray("plain {words}") << "plain words" << false;
    QTest::newRow("header only") << QByteArray("{\\rtf1") << "" << false;
    QTest::newRow("unclosed group") << QByteArray("{\\rtf1 abc{\\b def") << "abcdef" << false;
    QTest::newRow("surplus close") << QByteArray("{\\rtf1 abc}}def") << "abc" << false;
    QTest::newRow("text after the end") << QByteArray("{\\rtf1 a}b") << "a" << false;
    QTest::newRow("close before header") << QByteArray("}{\\rtf1 abc}") << "abc" << false;
    QTest::newRow("truncated mid-control-word") << QByteArray("{\\rtf1 abc\\pa") << "abc" << false;
    QTest::newRow("truncated after backslash") << QByteArray("{\\rtf1 abc\\") << "abc" << false;
    QTest::newRow("truncated hex") << QByteArray("{\\rtf1 abc\\'8") << "abc" << false;
    // A \' that is not followed by two hex digits makes the input malformed, and the zz stays as
    // text.
    QTest::newRow("bad hex") << QByteArray("{\\rtf1 a\\'zzb}") << "azzb" << false;
    QTest::newRow("truncated unicode") << QByteArray("{\\rtf1 abc\\u8212") << "abc—" << false;
    // A table left unclosed gives no body text; its contents do not leak into the document.
    QTest::newRow("truncated font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Verdana") << "" << false;
    QTest::newRow("truncated colour table") << QByteArray("{\\rtf1{\\colortbl\\red2") << "" << false;
    // Huge numbers and endless digits or words are expected to read as ordinary, well-formed
    // input.
    QTest::newRow("huge font size") << QByteArray("{\\rtf1\\fs99999999999 big}") << "big" << true;
    QTest::newRow("huge negative unicode") << QByteArray("{\\rtf1\\u-99999999999?x}") << "x" << true;
    QTest::newRow("endless digits") << QByteArray("{\\rtf1\\b" + QByteArray(40, '9') + " x}") << "x" << true;
    QTest::newRow("endless control word") << QByteArray("{\\rtf1\\" + QByteArray(100000, 'a') + " x}")
                                          << "x" << true;
    QTest::newRow("huge colour index") << QByteArray("{\\rtf1\\cf99999999999 x}") << "x" << true;
    QTest::newRow("huge negative font number") << QByteArray("{\\rtf1\\f-99999999999 x}") << "x" << true;
    QTest::newRow("huge uc") << QByteArray("{\\rtf1{\\uc99999999\\u8212 abc}x}") << "—x" << true;
    // A \bin that asks for more bytes than remain consumes the rest, xyz and the closing brace
    // included, and makes the input malformed. A negative count is ignored.
    QTest::newRow("bin beyond the end") << QByteArray("{\\rtf1 a\\bin999999 xyz}") << "a" << false;
    QTest::newRow("negative bin") << QByteArray("{\\rtf1\\bin-5 x}") << "x" << true;
    // The 15-byte length keeps the embedded NUL and the closing brace in the input. The control
    // bytes are dropped.
    QTest::newRow("NUL and control bytes") << QByteArray("{\\rtf1 a\0b\x01\x1f" "c\x7f}", 15) << "abc" << true;
    // Counting the outer group, 255 extra levels are accepted and one more makes the input
    // malformed. Text inside the deeper groups is still read.
    QTest::newRow("nesting at the limit")
        << QByteArray("{\\rtf1 " + QByteArray(255, '{') + "x" + QByteArray(255, '}') + "}") << "x" << true;
    QTest::newRow("nesting past the limit")
        << QByteArray("{\\rtf1 " + QByteArray(256, '{') + "x" + QByteArray(256, '}') + "}") << "x" << false;
    // Ten thousand levels, opened, left open or closed in surplus, must still give their text and
    // any tail after the closes.
    QTest::newRow("10000 nested braces")
        << QByteArray("{\\rtf1 " + open10000 + "deep" + close10000 + " tail}") << "deep tail" << false;
    QTest::newRow("10000 unclosed braces") << QByteArray("{\\rtf1 " + open10000 + "x") << "x" << false;
    QTest::newRow("10000 surplus closes") << QByteArray("{\\rtf1 x" + close10000) << "x" << false;
}

void TestRtfReader::shouldGiveSensibleTextForMalformedInput()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(bool, wellFormed);
    QTextDocument doc;
    QString warning;
    QCOMPARE(RtfReader::read(rtf, &doc, &warning), wellFormed);
    QCOMPARE(doc.toRawText(), text);
    QCOMPARE(warning.isEmpty(), wellFormed);
}

void TestRtfReader::shouldKeepFormattingInItsGroupWhenNestingIsFlattened()
{
    QTextDocument doc;
    // 300 levels pass the nesting limit, so read reports malformed input. Even so, \b must end at
    // x's closing brace, leaving y plain.
    QVERIFY(!RtfReader::read("{\\rtf1 " + QByteArray(300, '{') + "\\b x" + QByteArray(300, '}') + "y}", &doc));
    QCOMPARE(doc.toRawText(), QStringLiteral("xy"));
    QVERIFY(formatOf(doc, 0, QStringLiteral("x")).fontWeight() >= QFont::Bold);
    QVERIFY(formatOf(doc, 0, QStringLiteral("y")).fontWeight() < QFont::Bold);
}

void TestRtfReader::shouldNeverBreakTheDocumentOnGarbage_data()
{
    QTest::addColumn<QByteArray>("rtf");
    // Random bytes, and random runs of RTF's own characters, which reach far more of the
    // reader; each with and without a header.
    const QByteArray alphabet("{}\\\\\\'*abcdefuloprst0123456789- ;\r\n\x80\xff");
    // Four fixed seeds keep the rows reproducible. Each seed gives 20000 random bytes and 20000
    // bytes drawn from the alphabet, where the backslash appears three times and so is drawn more
    // often.
    for (quint32 seed = 1; seed <= 4; ++seed) {
        QRandomGenerator random(seed);
        QByteArray bytes(20000, '\0');
        QByteArray rtfish(20000, '\0');
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            bytes[i] = char(random.bounded(256));
            rtfish[i] = alphabet.at(random.bounded(int(alphabet.size())));
        }
        QTest::addRow("binary %u", seed) << bytes;
        QTest::addRow("binary with header %u", seed) << QByteArray("{\\rtf1 " + bytes);
        QTest::addRow("rtf-like %u", seed) << rtfish;
        QTest::addRow("rtf-like with header %u", seed) << QByteArray("{\\rtf1 " + rtfish);
    }
}

void TestRtfReader::shouldNeverBreakTheDocumentOnGarbage()
{
    QFETCH(QByteArray, rtf);
    QTextDocument doc;
    QString warning;
    const bool ok = RtfReader::read(rtf, &doc, &warning);
    // A warning is set exactly when read returns false, even for garbage input.
    QCOMPARE(warning.isEmpty(), ok);
    // toRawText marks block breaks with paragraph separators, so they are removed before the
    // character check.
    QVERIFY(isSensibleText(doc.toRawText().remove(QChar::ParagraphSeparator)));
    QVERIFY(doc.blockCount() >= 1);
    // The result is an ordinary document: it lays out.
    doc.setTextWidth(300);
    QVERIFY(doc.size().height() > 0);
}

QTEST_MAIN(TestRtfReader)
#include "tst_RtfReader.moc"
