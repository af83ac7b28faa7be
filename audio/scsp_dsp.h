#pragma once

// The sound chip's effect processor: a microprogram of up to 128 steps run
// once a frame over the slots' effect sends, with delay lines in a ring
// buffer in sound RAM, giving 16 effect outputs.

#include <cstdint>

namespace vesk::audio {

// One operation of the compiled microprogram. A step becomes its main
// operation (inputs, TEMP, the multiply-add, the shifter's outputs), led by
// a MEMS write and followed by a memory access and by the loads of Y, FRC
// and ADRS where it has them; `kind` picks the operation and, for a main
// one, its X source, B source and shift and whether it writes TEMP and
// EFREG.
struct SCSPDSP_Op {
  uint8_t kind;
  uint8_t input;   // the input read (main, loads), or the MEMS written
  uint8_t tra, twa;
  uint8_t y;       // index into the run's Y values: 0-63 COEF, 64-66 from FRC and Y
  uint8_t efreg;
  union {
    uint8_t flags;  // what else a MEMS write, a memory access or a load does (scsp_dsp.cpp)
    uint8_t run;    // a main operation: how many of its kind run on from it, up to 255
  };
  uint8_t masa;
};

// The ring buffer's 16-bit float format: sign, 4-bit exponent, 11-bit
// mantissa, to and from signed 24-bit values.
int32_t scsp_unpack(uint16_t word);
uint16_t scsp_pack(int32_t value);

struct SCSPDSP {
  void Init();
  // Program words written straight into MPRO are taken from here on.
  void Start();
  // A program word written through the chip's registers, taken at the next
  // run even while the program runs.
  void SetProgramWord(int index, uint16_t word) {
    MPRO[index & 511] = word;
    programWritten = true;
  }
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
  // TEMP, then a copy of it: a step's TEMP address is its own plus DEC, so
  // the steps read theirs from TEMP + (DEC & 127) without wrapping.
  int32_t TEMP[2 * 128]{};
  int32_t MEMS[32]{};
  uint32_t DEC = 0;
  int32_t MIXS[16]{};
  int16_t EXTS[2]{};
  int16_t EFREG[16]{};
  bool Stopped = true;
  int LastStep = 0;

 private:
  // The program is compiled again only when its words have been written or
  // its length has changed.
  void Decode();
  bool programWritten = true;
  int decodedLength = -1;
  bool endsEarly = false;  // a step reads a missing input: the run stops there
  // At most four operations a step, and the end.
  SCSPDSP_Op ops[128 * 4 + 1]{};
};

}  // namespace vesk::audio
