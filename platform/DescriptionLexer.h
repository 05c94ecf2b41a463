// The words of a form description (the format is described in DescriptionReader.h): names,
// strings with their escapes, numbers, brackets, commas and line ends, each with its line.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One word of the text.
struct DescriptionToken {
    enum Kind { End, Newline, Ident, String, Integer, LBracket, RBracket, Comma } kind = End;
    QString text;
    qint64 number = 0;
    int line = 0;
};

class DescriptionLexer
{
public:
    // The words of text, ending with one of kind End; comments and blanks are skipped. Throws
    // DescriptionError, with the line, at a character that begins no word, an unterminated
    // string, an unknown escape or a malformed number.
    static QList<DescriptionToken> tokens(const QByteArray &text);
};
