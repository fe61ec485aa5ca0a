// SHA-512 (FIPS 180-4) block kernel: the portable steps of sha512_steps.h
// built for BMI1/BMI2, whose three-operand rotate (RORX) and and-not (ANDN)
// save the register copies of each step's six rotations. For CPUs without
// AVX2. Same contract and results as Sha512BlocksPortable.
#include "cpu_features.h"
#include "kernels_accelerated.h"
#include "sha512_steps.h"

namespace {

__attribute__((target("bmi,bmi2"))) void Sha512BlocksBmi2(uint64_t State[8], const uint8_t* Blocks,
                                                          size_t BlockCount) {
  for (; BlockCount > 0; --BlockCount, Blocks += 128) Sha512CompressInline(State, Blocks);
}

}  // namespace

TSha512BlocksFn Sha512Bmi2Kernel(const TCpuFeatures& Cpu) {
  return (Cpu.Bmi1 && Cpu.Bmi2) ? Sha512BlocksBmi2 : nullptr;
}
