// Progress figures: rounding and the fixed three-decimal texts.
#include "ProgressFigures.h"

#include <cmath>
#include <limits>

namespace {

// Rounds to the nearest integer, halves to even (the default rounding mode),
// and keeps the result within the range of int64_t.
int64_t RoundHalfEven(double Value) {
  const double Rounded = std::nearbyint(Value);
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  constexpr double Limit = 9223372036854775808.0;
  if (!(Rounded < Limit)) {
    return std::numeric_limits<int64_t>::max();
  }
  if (Rounded < -Limit) {
    return std::numeric_limits<int64_t>::min();
  }
  return static_cast<int64_t>(Rounded);
}

// Numerator / Denominator rounded to the nearest integer, halves to even,
// in exact integer arithmetic. Numerator >= 0, Denominator > 0.
int64_t DivideHalfEven(int64_t Numerator, int64_t Denominator) {
  int64_t Quotient = Numerator / Denominator;
  const int64_t Remainder = Numerator % Denominator;
  // Remainder < Denominator <= 2^32, so doubling it cannot overflow.
  if (2 * Remainder > Denominator || (2 * Remainder == Denominator && (Quotient % 2) != 0)) {
    ++Quotient;
  }
  return Quotient;
}

}  // namespace

std::string FormatThousandths(int64_t Thousandths, const std::string& DecimalSeparator) {
  // Work with the magnitude as unsigned so that the minimum value has one.
  const bool Negative = Thousandths < 0;
  uint64_t Magnitude = static_cast<uint64_t>(Thousandths);
  if (Negative) {
    Magnitude = 0 - Magnitude;
  }
  const uint64_t Fraction = Magnitude % 1000;
  std::string Text = std::to_string(Magnitude / 1000);
  if (Negative) {
    Text.insert(Text.begin(), '-');
  }
  Text += DecimalSeparator;
  Text += static_cast<char>('0' + Fraction / 100);
  Text += static_cast<char>('0' + Fraction / 10 % 10);
  Text += static_cast<char>('0' + Fraction % 10);
  return Text;
}

TProgressFigures ComputeProgressFigures(int64_t Processed, int64_t Total, uint32_t Elapsed,
                                        const std::string& DecimalSeparator) {
  TProgressFigures Figures;
  const int64_t P = Processed < 0 ? 0 : Processed;
  const int64_t T = Total < 1 ? 1 : Total;
  const int64_t E = static_cast<int64_t>(Elapsed);

  // A file that grows while it is read can bring P above T; the bar stays
  // within its range and the time left does not go negative.
  const int64_t Position = RoundHalfEven(static_cast<double>(P) / static_cast<double>(T) * 100.0);
  Figures.Position = static_cast<int>(Position < 0 ? 0 : (Position > 100 ? 100 : Position));

  if (P > 0) {
    const int64_t Estimated =
        RoundHalfEven(static_cast<double>(T) / static_cast<double>(P) * static_cast<double>(E));
    const int64_t Left = Estimated > E ? Estimated - E : 0;
    Figures.TimeLeft = FormatThousandths(Left, DecimalSeparator) + " s";
  }
  if (E > 0) {
    Figures.TimeTaken = FormatThousandths(E, DecimalSeparator) + " s";
    // P / (E x 1000) megabytes per second, to three decimals, is P / E
    // thousandths of a megabyte per second.
    Figures.Speed = FormatThousandths(DivideHalfEven(P, E), DecimalSeparator) + " Mb/s";
  }
  return Figures;
}
