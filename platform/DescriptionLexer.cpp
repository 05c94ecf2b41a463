/*
 * Splits description text, decoded as UTF-8, into tokens in one forward pass that keeps a position
 * and a line counter. DescriptionLexer::tokens makes a Lexer and calls next until it returns End.
 * next skips blanks and comments, returns each line end as a token, and sends the first character
 * of a word to the string, number or name reader. Any fault throws DescriptionError with the
 * current line and no component.
 */
#include "DescriptionLexer.h"

#include "DescriptionError.h"

namespace {

class Lexer
{
public:
    explicit Lexer(const QByteArray &text)
        : m_text(QString::fromUtf8(text))
    {
    }

    // The list always has at least one token and ends with exactly one End.
    QList<DescriptionToken> tokens()
    {
        QList<DescriptionToken> out;
        while (true) {
            DescriptionToken t = next();
            out.append(t);
            if (t.kind == DescriptionToken::End)
                return out;
        }
    }

private:
    [[noreturn]] void fail(const QString &message) const { throw DescriptionError(m_line, QString(), message); }

    DescriptionToken make(DescriptionToken::Kind kind, const QString &text = QString()) const
    {
        DescriptionToken t;
        t.kind = kind;
        t.text = text;
        t.line = m_line;
        return t;
    }

    // A '#' comment stops before its '\n', so the line still yields a Newline token. That token is
    // made before m_line is raised, so it carries the line it ends.
    DescriptionToken next()
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c == QLatin1Char('#')) {
                while (m_pos < m_text.size() && m_text.at(m_pos) != QLatin1Char('\n'))
                    ++m_pos;
            } else if (c == QLatin1Char('\n')) {
                DescriptionToken t = make(DescriptionToken::Newline);
                ++m_pos;
                ++m_line;
                return t;
            } else if (c.isSpace()) {
                ++m_pos;
            } else {
                break;
            }
        }
        if (m_pos >= m_text.size())
            return make(DescriptionToken::End);
        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char('[')) { ++m_pos; return make(DescriptionToken::LBracket, QStringLiteral("[")); }
        if (c == QLatin1Char(']')) { ++m_pos; return make(DescriptionToken::RBracket, QStringLiteral("]")); }
        if (c == QLatin1Char(',')) { ++m_pos; return make(DescriptionToken::Comma, QStringLiteral(",")); }
        if (c == QLatin1Char('"'))
            return string();
        // A sign always starts a number, so a lone '-' or '+' fails in integer instead of being
        // read as a word.
        if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+'))
            return integer();
        if (c.isLetter() || c == QLatin1Char('_'))
            return identifier();
        fail(QStringLiteral("unexpected character '%1'").arg(c));
    }

    // A raw line end or the end of text before the closing quote fails, so a string cannot span
    // lines.
    DescriptionToken string()
    {
        ++m_pos;
        QString s;
        while (true) {
            if (m_pos >= m_text.size() || m_text.at(m_pos) == QLatin1Char('\n'))
                fail(QStringLiteral("unterminated string"));
            const QChar c = m_text.at(m_pos++);
            if (c == QLatin1Char('"'))
                break;
            if (c != QLatin1Char('\\')) {
                s.append(c);
                continue;
            }
            if (m_pos >= m_text.size())
                fail(QStringLiteral("unterminated string"));
            const QChar e = m_text.at(m_pos++);
            switch (e.unicode()) {
            case '"': s.append(QLatin1Char('"')); break;
            case '\\': s.append(QLatin1Char('\\')); break;
            case 'n': s.append(QLatin1Char('\n')); break;
            case 'r': s.append(QLatin1Char('\r')); break;
            case 't': s.append(QLatin1Char('\t')); break;
            default: fail(QStringLiteral("unknown escape \\%1 in a string").arg(e));
            }
        }
        return make(DescriptionToken::String, s);
    }

    // The word also takes letters, so a hex prefix and its digits form one word, and a word like
    // 12ab makes toLongLong fail. The sign is removed before conversion and applied after it:
    // -0x10 gives digits 0x10, value 16 and number -16, while text keeps -0x10.
    DescriptionToken integer()
    {
        const int start = m_pos;
        if (m_text.at(m_pos) == QLatin1Char('-') || m_text.at(m_pos) == QLatin1Char('+'))
            ++m_pos;
        while (m_pos < m_text.size() && (m_text.at(m_pos).isLetterOrNumber()))
            ++m_pos;
        const QString word = m_text.mid(start, m_pos - start);
        bool ok = false;
        qint64 value = 0;
        QString digits = word;
        bool negative = false;
        if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
            negative = digits.startsWith(QLatin1Char('-'));
            digits.remove(0, 1);
        }
        if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            value = digits.mid(2).toLongLong(&ok, 16);
        else
            value = digits.toLongLong(&ok, 10);
        // A lone sign leaves digits empty, and 0x alone leaves an empty hex part, which toLongLong
        // also rejects.
        if (!ok || digits.isEmpty())
            fail(QStringLiteral("'%1' is not a number").arg(word));
        DescriptionToken t = make(DescriptionToken::Integer, word);
        t.number = negative ? -value : value;
        return t;
    }

    // Dots stay inside a name, so a.b is one Ident.
    DescriptionToken identifier()
    {
        const int start = m_pos;
        while (m_pos < m_text.size()
               && (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == QLatin1Char('_')
                   || m_text.at(m_pos) == QLatin1Char('.')))
            ++m_pos;
        return make(DescriptionToken::Ident, m_text.mid(start, m_pos - start));
    }

    QString m_text;
    int m_pos = 0;
    int m_line = 1;
};

} // namespace

QList<DescriptionToken> DescriptionLexer::tokens(const QByteArray &text)
{
    return Lexer(text).tokens();
}
