/*
 * Appends text to the caller's buffer as a quoted JSON string, keeping what the buffer already
 * holds and copying bytes that need no escape as they are.
 */
#include "services/JsonText.h"

namespace services {

void JsonText::AppendString(std::string& out, std::string_view text) {
    out.push_back('"');
    for (const char ch : text) {
        // Where char is signed, a byte from 0x80 up would be negative, pass the control test below
        // and index kHex out of bounds.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out.push_back(kHex[c >> 4u]);
                    out.push_back(kHex[c & 15u]);
                } else {
                    out.push_back(ch);
                }
        }
    }
    out.push_back('"');
}

}  // namespace services
