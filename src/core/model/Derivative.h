#pragma once
// What a curve is asked for at X: its position or one of its derivatives. The
// numbers are the ones the command line, the report's columns and the window's
// tabs count by, so a value read from outside maps onto them one to one.
#include <array>
#include <iosfwd>
#include <optional>

namespace pravix {

enum class TDerivative : int { Position, Speed, Acceleration, Jerk };

constexpr int DerivativeCount = 4;

// The place of a derivative in the arrays kept per derivative (D[], Largest[], ...).
constexpr int Index(TDerivative d) { return static_cast<int>(d); }

constexpr std::array<TDerivative, DerivativeCount> AllDerivatives = {
    TDerivative::Position, TDerivative::Speed, TDerivative::Acceleration, TDerivative::Jerk};

// The derivative a number from outside names; none when it names none, so a bad
// number never turns into a derivative the code below cannot draw.
constexpr std::optional<TDerivative> DerivativeOf(long long number) {
    if (number < 0 || number >= DerivativeCount) return std::nullopt;
    return static_cast<TDerivative>(number);
}

// The derivative with array place i, for loops over the places; i must be one.
constexpr TDerivative DerivativeAt(int i) { return static_cast<TDerivative>(i); }

// The derivative of `d` (whose roots are d's extremes); d must not be the jerk.
constexpr TDerivative DerivativeAbove(TDerivative d) { return DerivativeAt(Index(d) + 1); }

// Printed as its number, as test messages and logs have always shown it.
std::ostream& operator<<(std::ostream& out, TDerivative d);

}  // namespace pravix
