/*
 * Formats a message in one left-to-right scan of fmt. Literal characters are copied and "%%" gives
 * "%". Every other placeholder is parsed, checked against an argument, rendered by its type and
 * padded to its width. argIndex is the shared cursor: each placeholder takes the argument at it
 * and moves it on, an index prefix moves it to a chosen place, and a '*' width or precision also
 * takes an integer argument from it.
 */
#include "library/Format.h"

#include <algorithm>
#include <cstring>

#include "library/Numbers.h"
#include "library/RegionalSettings.h"
#include "library/Text.h"

namespace ortello {

namespace {
// Every parse error, and every missing or wrong-kind argument, ends here with one message quoting
// the whole format.
[[noreturn]] void FormatError(std::string_view fmt) {
    throw EConvertError("Format '" + std::string(fmt) + "' invalid or incompatible with argument");
}
}  // namespace

std::string Format(std::string_view fmt, const std::vector<TFormatArg>& args) {
    std::string out;
    size_t argIndex = 0;
    size_t i = 0;
    while (i < fmt.size()) {
        const char c = fmt[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        ++i;
        if (i < fmt.size() && fmt[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // [index ":"] ["-"] [width] ["." prec] type
        auto readNumber = [&](int& value) -> bool {
            if (i < fmt.size() && fmt[i] == '*') {
                if (argIndex >= args.size() || !std::holds_alternative<int64_t>(args[argIndex]))
                    FormatError(fmt);
                value = static_cast<int>(std::get<int64_t>(args[argIndex++]));
                ++i;
                return true;
            }
            bool any = false;
            value = 0;
            while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') {
                value = value * 10 + (fmt[i] - '0');
                if (value > 100000) FormatError(fmt);
                ++i;
                any = true;
            }
            return any;
        };
        int number = 0;
        bool hasNumber = readNumber(number);
        // A number followed by ':' is an argument index, not a width, so "%1:s" takes args[1] and
        // later placeholders continue from args[2]. Without a colon, "%0s" reads 0 as a width that
        // pads nothing, so "%0s in %0s" takes two arguments in turn.
        if (hasNumber && i < fmt.size() && fmt[i] == ':') {
            argIndex = static_cast<size_t>(number);
            ++i;
            hasNumber = false;
        }
        bool left = false;
        if (i < fmt.size() && fmt[i] == '-') {
            left = true;
            ++i;
        }
        int width = -1;
        if (hasNumber)
            width = number;
        else if (int w; readNumber(w))
            width = w;
        int prec = -1;
        if (i < fmt.size() && fmt[i] == '.') {
            ++i;
            int p;
            // A bare "." means precision 0.
            prec = readNumber(p) ? p : 0;
        }
        if (i >= fmt.size()) FormatError(fmt);
        const char type = LowChar(fmt[i++]);
        if (argIndex >= args.size()) FormatError(fmt);
        const TFormatArg& arg = args[argIndex++];
        std::string piece;
        switch (type) {
            case 'd':
            case 'u':
            case 'x': {
                if (!std::holds_alternative<int64_t>(arg)) FormatError(fmt);
                int64_t v = std::get<int64_t>(arg);
                // For 'u', a negative value is read as its 32-bit pattern, so -1 prints as
                // 4294967295.
                if (type == 'u' && v < 0) v = static_cast<int64_t>(static_cast<uint32_t>(v));
                const bool neg = v < 0 && type == 'd';
                // The magnitude is formed in unsigned arithmetic, so INT64_MIN negates without
                // overflow. For 'x' a negative value is not negated and prints as its 64-bit
                // pattern, so -1 gives FFFFFFFFFFFFFFFF.
                uint64_t mag = neg ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
                char buf[40];
                if (type == 'x')
                    std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(mag));
                else
                    std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(mag));
                std::string digits = buf;
                // For integers the precision is a minimum digit count, zero-filled before the sign
                // is added: "%3.3d" with -7 gives "-007".
                if (prec > 0 && static_cast<int>(digits.size()) < prec)
                    digits.insert(0, static_cast<size_t>(prec) - digits.size(), '0');
                piece = (neg ? "-" : "") + digits;
                break;
            }
            case 'e':
            case 'f':
            case 'g':
            case 'n':
            case 'm': {
                double v;
                // Only a double argument is accepted here; an integer or a text raises the format
                // error.
                if (std::holds_alternative<double>(arg))
                    v = std::get<double>(arg);
                else if (std::holds_alternative<int64_t>(arg))
                    FormatError(fmt);
                else
                    FormatError(fmt);
                switch (type) {
                    // Without a precision, 'e' and 'g' use 15 significant digits, 'f' and 'n' use
                    // two decimals, and 'm' uses the regional CurrencyDecimals.
                    case 'e': piece = FloatToStrF(v, TFloatFormat::ffExponent, prec < 0 ? 15 : prec, 3); break;
                    case 'f': piece = FloatToStrF(v, TFloatFormat::ffFixed, 18, prec < 0 ? 2 : prec); break;
                    case 'g': piece = FloatToStrF(v, TFloatFormat::ffGeneral, prec < 0 ? 15 : prec, 3); break;
                    case 'n': piece = FloatToStrF(v, TFloatFormat::ffNumber, 18, prec < 0 ? 2 : prec); break;
                    default:
                        piece = FloatToStrF(v, TFloatFormat::ffCurrency, 18,
                                            prec < 0 ? FormatSettings().CurrencyDecimals : prec);
                }
                break;
            }
            case 's': {
                if (std::holds_alternative<std::string>(arg))
                    piece = std::get<std::string>(arg);
                else
                    FormatError(fmt);
                // For 's' the precision cuts the text to that many bytes: "%.3s" on "abcdef" gives
                // "abc".
                if (prec >= 0 && static_cast<int>(piece.size()) > prec) piece.resize(static_cast<size_t>(prec));
                break;
            }
            case 'p': {
                if (!std::holds_alternative<int64_t>(arg)) FormatError(fmt);
                piece = IntToHex(static_cast<uint64_t>(std::get<int64_t>(arg)), 8);
                break;
            }
            default: FormatError(fmt);
        }
        // Width pads with spaces, on the right after '-' and on the left otherwise. A longer piece
        // is never shortened.
        if (width > 0 && static_cast<int>(piece.size()) < width) {
            const std::string pad(static_cast<size_t>(width) - piece.size(), ' ');
            piece = left ? piece + pad : pad + piece;
        }
        out += piece;
    }
    return out;
}

}  // namespace ortello
