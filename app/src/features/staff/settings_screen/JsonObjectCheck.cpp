/*
 * Checks JSON one byte at a time with a state machine that keeps a stack of open containers
 * instead of the text. take() feeds step(), which hands the first byte of a value to startValue()
 * and the bytes of a number to numberStep(); a finished value goes through valueDone(), which
 * picks the next state from the stack. All progress lives in members, so a piece may end inside a
 * character, an escape or a number and the next piece carries on there. Pieces must come in order,
 * and whole() must be asked after the last one, because take() is also true for an object that is
 * still open. Half a surrogate pair is reported through the callback and does not fail the check.
 */
#include "features/staff/settings_screen/JsonObjectCheck.h"

namespace vuv::staff::settings {

namespace {

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

// Gives 0 to 15, or -1 for a byte that is no hex digit, which the caller turns into a failure.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isHigh(char16_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}

bool isLow(char16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

} // namespace

JsonObjectCheck::JsonObjectCheck(LoneSurrogate onLoneSurrogate) : m_onLoneSurrogate(std::move(onLoneSurrogate)) {}

bool JsonObjectCheck::take(QByteArrayView piece)
{
    const char *p = piece.data();
    const qsizetype n = piece.size();
    qsizetype i = 0;
    while (i < n) {
        // Most of a backup is plain text inside strings: passed over in a
        // tight loop rather than byte by byte through the states.
        if (m_state == State::string && !m_highPending) {
            // The run stops at the bytes step() has to see: controls, the quote, the backslash and
            // anything outside ASCII. While a high surrogate waits, the run is skipped altogether,
            // so that step() can report it at the very next byte.
            qsizetype j = i;
            while (j < n) {
                // Plain char may be signed; without the cast, bytes from 0x80 up would be negative
                // and count as controls.
                const auto c = static_cast<unsigned char>(p[j]);
                if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\')
                    break;
                ++j;
            }
            // The skipped bytes count too, since the offsets reported for escapes run over all
            // pieces, not just this one.
            m_offset += j - i;
            i = j;
            if (i == n)
                break;
        }
        if (!step(p[i]))
            return false;
        // Moved only after step(), so inside step() m_offset is the index of the byte being
        // judged.
        ++m_offset;
        ++i;
    }
    return m_state != State::failed;
}

bool JsonObjectCheck::whole() const
{
    return m_state == State::end;
}

// Returns false so that callers can fail and leave in one statement. No path leads out of the
// failed state.
bool JsonObjectCheck::fail()
{
    m_state = State::failed;
    return false;
}

// With no container left open, the value just finished was the document itself; otherwise a comma
// or a closing bracket is due.
void JsonObjectCheck::valueDone()
{
    m_state = m_open.empty() ? State::end : State::commaOrEnd;
}

// The limit is tested before the push, so 1024 levels are accepted and the 1025th fails. There is
// no result: a caller that can reach the limit reads m_state afterwards.
void JsonObjectCheck::open(bool object)
{
    if (int(m_open.size()) >= kDepthLimit) {
        fail();
        return;
    }
    m_open.push_back(object);
    m_state = object ? State::keyOrEnd : State::valueOrEnd;
}

// The bracket must match the innermost container, so "[}" fails here. The container is popped
// before valueDone(), which then sees the one around it, or none.
bool JsonObjectCheck::close(bool object)
{
    if (m_open.empty() || m_open.back() != object)
        return fail();
    m_open.pop_back();
    valueDone();
    return true;
}

bool JsonObjectCheck::startValue(char c)
{
    switch (c) {
    case '{':
        open(true);
        break;
    case '[':
        open(false);
        break;
    case '"':
        m_inKey = false;
        m_state = State::string;
        break;
    case '-':
        m_number = Number::minus;
        m_state = State::number;
        break;
    case '0':
        m_number = Number::zero;
        m_state = State::number;
        break;
    case 't':
        // The first letter is already used up, so only the rest of the word is kept for matching.
        m_literal = "rue";
        m_literalAt = 0;
        m_state = State::literal;
        break;
    case 'f':
        m_literal = "alse";
        m_literalAt = 0;
        m_state = State::literal;
        break;
    case 'n':
        m_literal = "ull";
        m_literalAt = 0;
        m_state = State::literal;
        break;
    default:
        if (c < '1' || c > '9')
            return fail();
        m_number = Number::integer;
        m_state = State::number;
    }
    return m_state != State::failed;
}

bool JsonObjectCheck::numberStep(char c)
{
    const bool exponentMark = c == 'e' || c == 'E';
    switch (m_number) {
    case Number::minus:
        if (!digit(c))
            return fail();
        m_number = c == '0' ? Number::zero : Number::integer;
        return true;
    case Number::zero:
    case Number::integer:
        // A digit after a leading zero is not taken as part of the number. In "[01]" the 0 ends as
        // a value, and the 1 then fails because a comma or bracket is due.
        if (m_number == Number::integer && digit(c))
            return true;
        if (c == '.') {
            m_number = Number::dot;
            return true;
        }
        if (exponentMark) {
            m_number = Number::exponent;
            return true;
        }
        break;
    case Number::dot:
        if (!digit(c))
            return fail();
        m_number = Number::fraction;
        return true;
    case Number::fraction:
        if (digit(c))
            return true;
        if (exponentMark) {
            m_number = Number::exponent;
            return true;
        }
        break;
    case Number::exponent:
        if (c == '+' || c == '-') {
            m_number = Number::exponentSign;
            return true;
        }
        [[fallthrough]];
    case Number::exponentSign:
        if (!digit(c))
            return fail();
        m_number = Number::exponentDigits;
        return true;
    case Number::exponentDigits:
        if (digit(c))
            return true;
        break;
    }
    // The number ended at a whole point; this byte belongs to what follows.
    valueDone();
    // A number has no closing byte of its own, so the byte that ends it is judged again in the new
    // state. In "[12]" the "]" ends 12 and then closes the array. This goes one level deep only,
    // as valueDone() has left the number state.
    return step(c);
}

void JsonObjectCheck::escapeDone(char16_t unit, qint64 at)
{
    if (isLow(unit) && m_highPending) {
        m_highPending = false;
        return;
    }
    if (m_highPending) {
        m_highPending = false;
        if (m_onLoneSurrogate)
            m_onLoneSurrogate(m_highAt);
    }
    if (isHigh(unit)) {
        m_highPending = true;
        m_highAt = at;
    } else if (isLow(unit) && m_onLoneSurrogate) {
        m_onLoneSurrogate(at);
    }
}

void JsonObjectCheck::stringEnds()
{
    if (m_inKey)
        m_state = State::colon;
    else
        valueDone();
}

bool JsonObjectCheck::step(char c)
{
    switch (m_state) {
    case State::failed:
        return false;
    case State::start:
        // The mark counts only as the very first byte. After it the state is start again, but the
        // offset is 3, so a second mark fails.
        if (c == '\xEF' && m_offset == 0) {
            m_bomAt = 1;
            m_state = State::bom;
            return true;
        }
        if (blank(c))
            return true;
        if (c != '{')
            return fail();
        // Nothing is open yet, so the depth limit cannot be reached and the result needs no test.
        open(true);
        return true;
    case State::bom:
        if (c != "\xEF\xBB\xBF"[m_bomAt])
            return fail();
        if (++m_bomAt == 3)
            m_state = State::start;
        return true;
    case State::value:
        return blank(c) || startValue(c);
    case State::valueOrEnd:
        if (blank(c))
            return true;
        // An end is accepted only straight after the opening bracket. After a comma the state is
        // value, where "]" starts nothing, so "[1,]" fails.
        return c == ']' ? close(false) : startValue(c);
    case State::keyOrEnd:
        if (c == '}')
            return close(true);
        [[fallthrough]];
    case State::key:
        if (blank(c))
            return true;
        if (c != '"')
            return fail();
        m_inKey = true;
        m_state = State::string;
        return true;
    case State::colon:
        if (blank(c))
            return true;
        if (c != ':')
            return fail();
        m_state = State::value;
        return true;
    case State::commaOrEnd:
        if (blank(c))
            return true;
        if (c == ',') {
            m_state = m_open.back() ? State::key : State::value;
            return true;
        }
        if (c == '}' || c == ']')
            return close(c == '}');
        return fail();
    case State::string: {
        // Any byte but a backslash proves that the low half is not coming. A backslash may still
        // begin it, so the escape states decide that case.
        if (m_highPending && c != '\\') {
            m_highPending = false;
            if (m_onLoneSurrogate)
                m_onLoneSurrogate(m_highAt);
        }
        const auto b = static_cast<unsigned char>(c);
        if (c == '"') {
            stringEnds();
            return true;
        }
        if (c == '\\') {
            m_state = State::escape;
            return true;
        }
        if (b < 0x20)
            return fail();
        if (b < 0x80)
            return true;
        // The first byte of a longer character sets how many follow and what
        // the next may be: no overlong forms, no surrogates, nothing past
        // U+10FFFF.
        m_nextLow = 0x80;
        m_nextHigh = 0xBF;
        // Lead bytes 0xC0 and 0xC1 could only spell ASCII in two bytes, so they fall through to
        // the failure below.
        if (b >= 0xC2 && b <= 0xDF) {
            m_utf8Left = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            m_utf8Left = 2;
            if (b == 0xE0)
                m_nextLow = 0xA0;
            else if (b == 0xED)
                m_nextHigh = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            m_utf8Left = 3;
            if (b == 0xF0)
                m_nextLow = 0x90;
            else if (b == 0xF4)
                m_nextHigh = 0x8F;
        } else {
            return fail();
        }
        m_state = State::utf8;
        return true;
    }
    case State::utf8: {
        const auto b = static_cast<unsigned char>(c);
        if (b < m_nextLow || b > m_nextHigh)
            return fail();
        // Only the second byte can have narrowed bounds. For E2 82 AC, two bytes are due: 82
        // leaves one, AC leaves none, and the string goes on.
        m_nextLow = 0x80;
        m_nextHigh = 0xBF;
        if (--m_utf8Left == 0)
            m_state = State::string;
        return true;
    }
    case State::escape:
        if (c == 'u') {
            m_hexDigits = 0;
            m_unit = 0;
            // The current byte is the "u", so the escape began one byte earlier, at its backslash.
            m_escapeAt = m_offset - 1;
            m_state = State::unicode;
            return true;
        }
        if (c != '"' && c != '\\' && c != '/' && c != 'b' && c != 'f' && c != 'n' && c != 'r' && c != 't')
            return fail();
        // A short escape such as "\n" cannot be the low half, so the waiting high one is alone.
        if (m_highPending) {
            m_highPending = false;
            if (m_onLoneSurrogate)
                m_onLoneSurrogate(m_highAt);
        }
        m_state = State::string;
        return true;
    case State::unicode: {
        const int v = hexValue(c);
        if (v < 0)
            return fail();
        m_unit = char16_t(m_unit * 16 + v);
        if (++m_hexDigits == 4) {
            m_state = State::string;
            escapeDone(m_unit, m_escapeAt);
        }
        return true;
    }
    case State::number:
        return numberStep(c);
    case State::literal:
        if (c != m_literal[m_literalAt])
            return fail();
        // The word is done at its last letter, without waiting for a byte after it. In "[truex]"
        // the x then fails as neither comma nor bracket.
        if (m_literal[++m_literalAt] == '\0')
            valueDone();
        return true;
    case State::end:
        return blank(c) || fail();
    }
    return fail();
}

} // namespace vuv::staff::settings
