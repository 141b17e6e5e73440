#pragma once

// A second, plain reading of the JSON grammar (RFC 8259) to hold the backup
// check against: recursive descent over the whole text at once, with none of
// the check's streaming states, so that the two share no mistake. Strict
// where Qt's reader is lenient: a control character inside a string, a number
// such as "1." or ".5" and ill-formed UTF-8 are refused here. The check's own
// frame is kept: the document is one object, a UTF-8 byte-order mark may come
// first, and containers nest at most `depthLimit` deep. A "\uXXXX" escape of
// half a surrogate pair is grammatical (the grammar names no pairs).

#include <QByteArrayView>

namespace vuv::fuzz {

class StrictJson
{
public:
    static bool isObject(QByteArrayView text, int depthLimit)
    {
        StrictJson r(text, depthLimit);
        if (text.startsWith("\xEF\xBB\xBF"))
            r.m_at = 3;
        r.blanks();
        if (r.peek() != '{' || !r.value(0))
            return false;
        r.blanks();
        return r.m_at == r.m_text.size();
    }

private:
    StrictJson(QByteArrayView text, int depthLimit) : m_text(text), m_depthLimit(depthLimit) {}

    int peek() const { return m_at < m_text.size() ? static_cast<unsigned char>(m_text[m_at]) : -1; }
    bool eat(char c)
    {
        if (peek() != static_cast<unsigned char>(c))
            return false;
        ++m_at;
        return true;
    }
    void blanks()
    {
        while (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')
            ++m_at;
    }
    static bool isDigit(int c) { return c >= '0' && c <= '9'; }

    bool value(int depth)
    {
        blanks();
        switch (peek()) {
        case '{':
            return container(depth, '}');
        case '[':
            return container(depth, ']');
        case '"':
            return string();
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        default:
            return number();
        }
    }

    // An object ('}') or an array (']'): members or values split by commas,
    // none before the first nor after the last.
    bool container(int depth, char close)
    {
        if (depth + 1 > m_depthLimit)
            return false;
        ++m_at;
        blanks();
        if (eat(close))
            return true;
        for (;;) {
            if (close == '}') {
                blanks();
                if (!string())
                    return false;
                blanks();
                if (!eat(':'))
                    return false;
            }
            if (!value(depth + 1))
                return false;
            blanks();
            if (eat(close))
                return true;
            if (!eat(','))
                return false;
        }
    }

    bool word(const char *w)
    {
        for (; *w; ++w)
            if (!eat(*w))
                return false;
        return true;
    }

    // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
    bool number()
    {
        eat('-');
        if (eat('0')) {
        } else if (isDigit(peek())) {
            while (isDigit(peek()))
                ++m_at;
        } else {
            return false;
        }
        if (eat('.')) {
            if (!isDigit(peek()))
                return false;
            while (isDigit(peek()))
                ++m_at;
        }
        if (eat('e') || eat('E')) {
            if (!eat('+'))
                eat('-');
            if (!isDigit(peek()))
                return false;
            while (isDigit(peek()))
                ++m_at;
        }
        return true;
    }

    bool string()
    {
        if (!eat('"'))
            return false;
        for (;;) {
            const int c = peek();
            if (c < 0x20) // the end of the text (-1) or a control character
                return false;
            ++m_at;
            if (c == '"')
                return true;
            if (c == '\\') {
                const int e = peek();
                ++m_at;
                if (e == 'u') {
                    for (int i = 0; i < 4; ++i) {
                        const int h = peek();
                        if (!(isDigit(h) || (h >= 'a' && h <= 'f') || (h >= 'A' && h <= 'F')))
                            return false;
                        ++m_at;
                    }
                } else if (e != '"' && e != '\\' && e != '/' && e != 'b' && e != 'f' && e != 'n' && e != 'r' &&
                           e != 't') {
                    return false;
                }
            } else if (c >= 0x80 && !utf8(c)) {
                return false;
            }
        }
    }

    // The rest of a character whose first byte `lead` was just taken: decoded
    // to its code point, which must be in range, not a surrogate, and not
    // writable in fewer bytes.
    bool utf8(int lead)
    {
        int more = 0;
        char32_t cp = 0;
        if ((lead & 0xE0) == 0xC0) {
            more = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3;
            cp = lead & 0x07;
        } else {
            return false;
        }
        for (int i = 0; i < more; ++i) {
            const int b = peek();
            if (b < 0 || (b & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | char32_t(b & 0x3F);
            ++m_at;
        }
        static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
        return cp >= least[more] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    }

    QByteArrayView m_text;
    int m_depthLimit;
    qsizetype m_at = 0;
};

} // namespace vuv::fuzz
