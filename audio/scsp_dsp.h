#pragma once

// The sound chip's effect processor: a microprogram of up to 128 steps run
// once a frame over the slots' effect sends, with delay lines in a ring
// buffer in sound RAM, giving 16 effect outputs.

#include <cstdint>

namespace vesk::audio {

// One step of the microprogram with its fields taken apart, as the run
// loop uses them.
struct SCSPDSP_Step {
  uint8_t input;  // the run's inputs: 0-31 MEMS, 32-47 MIXS, 48-49 EXTS
  bool writeMems, memsIsInput;
  uint8_t mems;   // IWA
  uint8_t tra, twa;
  bool writeTemp;
  uint8_t b;      // 0 TEMP, 1 ACC, 2 zero
  bool negateB, xFromInputs;
  uint8_t y;      // index into the run's Y values: 0-63 COEF, 64-66 from FRC and Y
  uint8_t shift;
  bool loadY, loadFrc, loadAdrs;
  bool late;      // one of the three above, done after the step's other work
  bool read, write;  // memory, on odd steps only
  bool table, noFloat, useAdrs, nextAddress;
  uint8_t masa;
  bool writeEfreg;
  uint8_t efreg;
};

// The ring buffer's 16-bit float format: sign, 4-bit exponent, 11-bit
// mantissa, to and from signed 24-bit values.
int32_t scsp_unpack(uint16_t word);
uint16_t scsp_pack(int32_t value);

struct SCSPDSP {
  void Init();
  void Start();
  // The sends wrap as the chip's adder does: a program that stops early keeps
  // adding on top of earlier frames' sends.
  void SetSample(int32_t sample, int select, int) {
    int32_t& m = MIXS[select & 15];
    m = static_cast<int32_t>(static_cast<uint32_t>(m) + static_cast<uint32_t>(sample));
  }
  void Step();

  uint8_t* SCSPRAM = nullptr;
  uint32_t SCSPRAM_LENGTH = 0;  // bytes
  uint32_t RBP = 0;             // ring buffer base, in 8192-byte units
  uint32_t RBL = 0x2000;        // ring buffer length in words

  int16_t COEF[64]{};
  uint16_t MADRS[32]{};
  uint16_t MPRO[128 * 4]{};
  int32_t TEMP[128]{};
  int32_t MEMS[32]{};
  uint32_t DEC = 0;
  int32_t MIXS[16]{};
  int16_t EXTS[2]{};
  int16_t EFREG[16]{};
  bool Stopped = true;
  int LastStep = 0;

 private:
  // The program is taken apart again only when its words or its length
  // change: `decodedFrom` holds the words the steps were made from.
  void Decode();
  uint16_t decodedFrom[128 * 4]{};
  int decodedLength = -1;
  int steps = 0;
  bool endsEarly = false;  // a step reads a missing input: the run stops there
  SCSPDSP_Step step[128]{};
};

}  // namespace vesk::audio
