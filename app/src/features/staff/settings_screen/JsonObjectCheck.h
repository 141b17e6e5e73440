#pragma once

// Whether bytes are one JSON object in strict UTF-8, told without holding
// them: a backup of a gigabyte is checked as it is read or downloaded, in
// pieces of any size, with a few bytes of state, and anything else is
// refused at the first byte that cannot belong to one (a file of NUL bytes
// at its first). No widgets, no I/O.

#include <QByteArrayView>

#include <functional>
#include <vector>

namespace vuv::staff::settings {

class JsonObjectCheck
{
public:
    // Called with the offset (counted from the first byte taken) of each
    // "\uXXXX" escape that names half of a surrogate pair without its other
    // half: such text has no UTF-8 form, and a strict server refuses it.
    // Its six bytes may be overwritten with "\ufffd" (U+FFFD), as the
    // client writes such text everywhere else.
    using LoneSurrogate = std::function<void(qint64 offset)>;

    explicit JsonObjectCheck(LoneSurrogate onLoneSurrogate = {});

    // Takes the next piece; false from the first byte on that the bytes can
    // no longer be one JSON object (and for every piece after it).
    bool take(QByteArrayView piece);
    // After the last piece: whether all of it was one whole JSON object,
    // with white space around it and a byte-order mark before it allowed.
    bool whole() const;
    bool failed() const { return m_state == State::failed; }
    // How deep objects and arrays may nest, as Qt's reader allows.
    static constexpr int kDepthLimit = 1024;

private:
    enum class State {
        start,      // before the document: a byte-order mark or white space
        bom,        // inside the byte-order mark
        value,      // a value is due
        keyOrEnd,   // after "{"
        valueOrEnd, // after "["
        key,        // after "," in an object
        colon,      // after a key
        commaOrEnd, // after a value inside an object or array
        string,     // inside a string (a key or a value)
        escape,     // after a backslash in a string
        unicode,    // inside the four digits of "\u"
        utf8,       // inside a character of more than one byte in a string
        number,     // inside a number
        literal,    // inside true, false or null
        end,        // after the document: white space only
        failed,
    };
    // Where a number has got to.
    enum class Number { minus, zero, integer, dot, fraction, exponent, exponentSign, exponentDigits };

    bool step(char c);
    bool fail();
    void valueDone();
    void open(bool object);
    bool close(bool object);
    bool startValue(char c);
    bool numberStep(char c);
    void escapeDone(char16_t unit, qint64 at);
    void stringEnds();

    LoneSurrogate m_onLoneSurrogate;
    State m_state = State::start;
    qint64 m_offset = 0; // of the byte being looked at
    // true for an object, false for an array, innermost last.
    std::vector<bool> m_open;
    bool m_inKey = false;
    int m_bomAt = 0;
    // UTF-8: continuation bytes still due, and the bounds of the next one.
    int m_utf8Left = 0;
    unsigned char m_nextLow = 0x80;
    unsigned char m_nextHigh = 0xBF;
    // "\u": digits read, their value and where the escape began.
    int m_hexDigits = 0;
    char16_t m_unit = 0;
    qint64 m_escapeAt = 0;
    // A high surrogate escape waiting for its low half.
    bool m_highPending = false;
    qint64 m_highAt = 0;
    Number m_number = Number::minus;
    const char *m_literal = nullptr;
    int m_literalAt = 0;
};

} // namespace vuv::staff::settings
