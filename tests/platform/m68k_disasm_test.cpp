// The disassembler against objdump from Debian's m68k binutils, on every
// 68000 program the tests build (among them one that holds each of the 65536
// opcodes twice), and against a table of encodings written out by hand.

#include "platform/m68k/disasm.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/m68k/ops.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::m68k::disassemble;

std::string hex(uint64_t v) {
  char text[20];
  std::snprintf(text, sizeof text, "$%llX", static_cast<unsigned long long>(v));
  return text;
}

std::string signedHex(long long v) { return v < 0 ? '-' + hex(static_cast<uint64_t>(-v)) : hex(static_cast<uint64_t>(v)); }

// ---- objdump's MIT syntax in the disassembler's Motorola syntax ----

// Stems that objdump writes with the size letter glued on ("movel").
const std::set<std::string, std::less<>> kSized = {
    "ori",  "andi", "subi", "addi",  "eori",  "cmpi", "movep", "move", "movea", "movem", "or",   "and",
    "eor",  "add",  "sub",  "cmp",   "adda",  "suba", "cmpa",  "addq", "subq",  "addx",  "subx", "cmpm",
    "negx", "clr",  "neg",  "not",   "tst",   "ext",  "mulu",  "muls", "divu",  "divs",  "chk",  "link",
    "asl",  "asr",  "lsl",  "lsr",   "roxl",  "roxr", "rol",   "ror",  "bra",   "bsr",   "bhi",  "bls",
    "bcc",  "bcs",  "bne",  "beq",   "bvc",   "bvs",  "bpl",   "bmi",  "bge",   "blt",   "bgt",  "ble"};
// Those whose immediate the disassembler shows in decimal: counts, bit
// numbers, quick data, vectors, and MOVEM's empty list "#0".
const std::set<std::string, std::less<>> kDecimal = {"moveq", "addq", "subq", "trap", "asl",  "asr",
                                                     "lsl",   "lsr",  "roxl", "roxr", "rol",  "ror",
                                                     "movem"};

struct Mnemonic {
  std::string stem;
  char size = 0;  // b, w, l, s or 0
};

Mnemonic splitMnemonic(const std::string& m) {
  if (m.size() > 1 && std::strchr("bwls", m.back()) && kSized.count(m.substr(0, m.size() - 1)))
    return {m.substr(0, m.size() - 1), m.back()};
  return {m, 0};
}

std::string registerName(std::string_view r) {
  if (r == "%sp") return "a7";
  if (r == "%fp") return "a6";
  return std::string(r.substr(1));
}

// "%d2-%d7/%a2-%fp" or a lone register.
std::string registerList(std::string_view list) {
  std::string out;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find_first_of("-/", start);
    if (end == std::string_view::npos) end = list.size();
    out += registerName(list.substr(start, end - start));
    if (end < list.size()) out += list[end];
    start = end + 1;
  }
  return out;
}

// "%d7:w" as "d7.w".
std::string indexRegister(std::string_view x) {
  size_t colon = x.find(':');
  return registerName(x.substr(0, colon)) + "." + std::string(x.substr(colon + 1));
}

std::vector<std::string> splitOperands(const std::string& text) {
  std::vector<std::string> out;
  int depth = 0;
  std::string current;
  for (char ch : text) {
    if (ch == '(') ++depth;
    if (ch == ')') --depth;
    if (ch == ',' && depth == 0) {
      out.push_back(current);
      current.clear();
    } else {
      current += ch;
    }
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

std::string convertOperand(const std::string& op, const Mnemonic& m, bool first) {
  bool flow = (m.stem[0] == 'b' && kSized.count(m.stem)) || m.stem.rfind("db", 0) == 0;
  if (op[0] == '#') {
    long long v = std::stoll(op.substr(1), nullptr, 0);
    bool bitOp = m.stem == "btst" || m.stem == "bchg" || m.stem == "bclr" || m.stem == "bset";
    // A bit number is the low byte of its word, shown unsigned.
    if (bitOp && first) return '#' + std::to_string(v & 0xFF);
    if (kDecimal.count(m.stem)) return op;
    uint64_t mask = m.size == 'b' || bitOp ? 0xFF : m.size == 'l' ? 0xFFFFFFFF : 0xFFFF;
    return '#' + hex(static_cast<uint64_t>(v) & mask);
  }
  if (op[0] != '%') {  // an address: a branch target or an absolute operand
    uint64_t v = std::stoull(op, nullptr, 16);
    return flow ? hex(v) : '(' + hex(v) + ")";
  }
  size_t at = op.find('@');
  if (at == std::string::npos) return op.find_first_of("-/") != std::string::npos ? registerList(op) : registerName(op);
  std::string base = registerName(op.substr(0, at));
  std::string rest = op.substr(at + 1);
  if (rest.empty()) return '(' + base + ")";
  if (rest == "+") return '(' + base + ")+";
  if (rest == "-") return "-(" + base + ")";
  std::vector<std::string> inner = splitOperands(rest.substr(1, rest.size() - 2));
  std::string out = "(";
  // A PC-relative operand shows its target in hex; a displacement of an
  // address register is decimal, or with an index register 64-bit hex.
  if (base == "pc") out += hex(std::stoull(inner[0], nullptr, 16));
  else if (inner.size() > 1) out += signedHex(static_cast<int64_t>(std::stoull(inner[0], nullptr, 16)));
  else out += signedHex(std::stoll(inner[0]));
  out += ',' + base;
  if (inner.size() > 1) out += ',' + indexRegister(inner[1]);
  return out + ")";
}

// objdump's text of one instruction, symbols dropped, in Motorola syntax.
std::string motorola(std::string text) {
  for (size_t lt; (lt = text.find(" <")) != std::string::npos;) text.erase(lt, text.find('>', lt) - lt + 1);
  size_t space = text.find(' ');
  std::string name = text.substr(0, space);
  std::string operands = space == std::string::npos ? "" : text.substr(space + 1);
  if (name == ".short") {
    char out[16];
    std::snprintf(out, sizeof out, "dc.w $%04X", static_cast<unsigned>(std::stoul(operands, nullptr, 16)));
    return out;
  }
  Mnemonic m = splitMnemonic(name);
  std::string out = m.stem;
  if (m.size) out += std::string(".") + m.size;
  if (m.stem == "stop" || m.stem == "link") m.size = 'w';
  bool first = true;
  for (const std::string& op : splitOperands(operands)) {
    out += first ? " " : ",";
    out += convertOperand(op, m, first);
    first = false;
  }
  return out;
}

// objdump leaves the size of an absolute address unsaid; the lengths
// compared beside the texts tell the two apart.
std::string withoutAbsoluteSize(std::string text) {
  for (size_t p; (p = text.find(").w")) != std::string::npos || (p = text.find(").l")) != std::string::npos;)
    text.erase(p + 1, 2);
  return text;
}

// ---- listings ----

struct Line {
  uint32_t address;
  uint32_t length;
  std::string text;
};

struct Listing {
  std::vector<Line> lines;
  uint32_t base = 0;
  std::vector<uint8_t> bytes;  // from base on
  uint16_t word(uint32_t address) const {
    auto byte = [this](uint32_t a) { return a - base < bytes.size() ? bytes[a - base] : 0u; };
    return static_cast<uint16_t>(byte(address) << 8 | byte(address + 1));
  }
};

uint32_t hexField(std::string_view text) {
  uint32_t v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v, 16);
  return v;
}

// objdump -d lines: "     400:\t4878 3000                \tpea 3000 <x>".
Listing readListing(const std::filesystem::path& path) {
  Listing listing;
  std::string all = vesk::test::readAll(path);
  std::string_view rest(all);
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    size_t colon = line.find(":\t");
    if (colon == std::string_view::npos || line.find_first_not_of(' ') == colon) continue;
    size_t tab = line.find('\t', colon + 2);
    if (tab == std::string_view::npos) continue;
    Line l{hexField(line.substr(line.find_first_not_of(' '))), 0, std::string(line.substr(tab + 1))};
    if (listing.lines.empty()) listing.base = l.address;
    listing.bytes.resize(l.address - listing.base);  // code follows code; a gap reads as zeros
    std::string_view raw = line.substr(colon + 2, tab - colon - 2);
    for (size_t p = 0; p + 4 <= raw.size() && raw[p] != ' '; p += 5) {
      uint32_t w = hexField(raw.substr(p, 4));
      listing.bytes.push_back(static_cast<uint8_t>(w >> 8));
      listing.bytes.push_back(static_cast<uint8_t>(w));
      l.length += 2;
    }
    listing.lines.push_back(std::move(l));
  }
  return listing;
}

// Each listing is read once for all the tests.
const Listing& listing(const std::filesystem::path& path) {
  static std::map<std::filesystem::path, Listing> read;
  auto it = read.find(path);
  if (it == read.end()) it = read.emplace(path, readListing(path)).first;
  return it->second;
}

// Words objdump decodes as instructions that the plain 68000 traps on.
struct Deviation {
  uint16_t mask, value;
  const char* why;
};
const Deviation kDeviations[] = {
    {0xF000, 0xF000, "line F: objdump knows the 68881 and 68851 coprocessors even for the 68000"},
    {0xFFFF, 0x4AFD, "swbeg.l, an assembler's switch-table marker, which the chip has no row for"},
    {0xF1F8, 0x5108, "subq.b to an address register: the 68000 adds and subtracts quick only words and longs there"},
};

const Deviation* deviation(uint16_t opcode) {
  for (const Deviation& d : kDeviations)
    if ((opcode & d.mask) == d.value) return &d;
  return nullptr;
}

// objdump reads an index extension word the 68020 way even for the 68000:
// with a scale ("%d3:l:4"), or with bit 8 set as the full format with base
// and memory indirection ("@(0)@(0)"). The 68000 ignores bits 10-8 of the
// word, so such a line of data in a program's code reads differently here;
// the hand-picked table checks our reading.
bool readsIndexAs68020(const std::string& text) {
  return text.find(")@(") != std::string::npos || text.find(" @(") != std::string::npos ||
         text.find(",@(") != std::string::npos || text.find(":w:") != std::string::npos ||
         text.find(":l:") != std::string::npos;
}

// ---- tests ----

TEST(M68kDisasm, AgreesWithObjdumpOnEveryProgram) {
  std::vector<std::filesystem::path> listings = vesk::test::filesMatching(VESK_M68K_PROGRAMS, "*.lst");
  std::set<std::string> names;
  for (const auto& path : listings) names.insert(path.stem().string());
  for (const char* needed : {"work", "exceptions", "opcodes"}) EXPECT_TRUE(names.count(needed)) << needed;

  std::unordered_map<std::string, std::string> converted;
  for (const auto& path : listings) {
    SCOPED_TRACE(path.filename().string());
    const Listing& listing = ::listing(path);
    ASSERT_FALSE(listing.lines.empty());
    auto read = [&](uint32_t a) { return listing.word(a); };
    int failures = 0;
    for (const Line& line : listing.lines) {
      vesk::m68k::Disassembly d = disassemble(line.address, read);
      uint16_t opcode = listing.word(line.address);
      if (const Deviation* known = deviation(opcode)) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "dc.w $%04X", opcode);
        if ((d.text != expected || d.length != 2) && ++failures <= 20)
          ADD_FAILURE() << hex(line.address) << ": ours \"" << d.text << "\", a word the 68000 traps on (" << known->why
                        << ")";
        continue;
      }
      if (readsIndexAs68020(line.text)) continue;
      // The sweep's filler words repeat the same few texts many times over.
      auto known = converted.find(line.text);
      if (known == converted.end()) {
        std::string text;
        try {
          text = motorola(line.text);
        } catch (const std::exception&) {
          text = "(unreadable) " + line.text;
        }
        known = converted.emplace(line.text, text).first;
      }
      const std::string& want = known->second;
      if (withoutAbsoluteSize(d.text) != want || d.length != line.length) {
        if (++failures <= 20)
          ADD_FAILURE() << hex(line.address) << ": objdump \"" << line.text << "\" (" << want << ", "
                        << line.length << " bytes), ours \"" << d.text << "\" (" << d.length << " bytes)";
      }
    }
    EXPECT_EQ(failures, 0);
  }
}

// The sweep really holds each opcode at the start of its two slots, so the
// comparison above met every one of them.
TEST(M68kDisasm, SweepStartsAnInstructionAtEverySlot) {
  const Listing& listing = ::listing(std::filesystem::path(VESK_M68K_PROGRAMS) / "opcodes.lst");
  std::set<uint32_t> starts;
  for (const Line& line : listing.lines) starts.insert(line.address);
  int missing = 0;
  for (uint32_t slot = 0; slot < 2 * 65536; ++slot) {
    uint32_t address = 0x400 + 10 * slot;
    if (!starts.count(address) || listing.word(address) != slot / 2) ++missing;
  }
  EXPECT_EQ(missing, 0);
}

// The disassembler shows exactly the words the processor runs.
TEST(M68kDisasm, IllegalExactlyWhereTheDecodeTableTraps) {
  using namespace vesk::m68k;
  const Handler* table = decodeTable();
  int disagreements = 0;
  for (uint32_t op = 0; op < 65536; ++op) {
    std::string text = disassemble(0x1000, [op](uint32_t a) { return a == 0x1000 ? static_cast<uint16_t>(op) : uint16_t{0}; }).text;
    bool traps = (table[op] == opIllegal && op != 0x4AFC) || table[op] == opLineA || table[op] == opLineF;
    if (traps != (text.rfind("dc.w", 0) == 0)) {
      if (++disagreements <= 10) ADD_FAILURE() << hex(op) << ": " << text;
    }
  }
  EXPECT_EQ(disagreements, 0);
}

struct Case {
  std::vector<uint16_t> words;
  const char* text;
};

// At address $1000. The words are the PRM's encodings; the texts are what a
// reader of a trace should see.
const Case kCases[] = {
    // Each addressing mode, as the source of MOVE.W.
    {{0x3001}, "move.w d1,d0"},
    {{0x3009}, "move.w a1,d0"},
    {{0x3011}, "move.w (a1),d0"},
    {{0x3019}, "move.w (a1)+,d0"},
    {{0x3021}, "move.w -(a1),d0"},
    {{0x3029, 0xFFFE}, "move.w (-$2,a1),d0"},
    {{0x3031, 0x9804}, "move.w ($4,a1,a1.l),d0"},
    {{0x3031, 0x30F0}, "move.w (-$10,a1,d3.w),d0"},
    {{0x3031, 0x1710}, "move.w ($10,a1,d1.w),d0"},  // bits 10-8 of the index word mean nothing here
    {{0x3038, 0x8000}, "move.w ($FFFF8000).w,d0"},
    {{0x3039, 0x00FF, 0x1234}, "move.w ($FF1234).l,d0"},
    {{0x303A, 0x0010}, "move.w ($1012,pc),d0"},
    {{0x303B, 0x20FE}, "move.w ($1000,pc,d2.w),d0"},
    {{0x303C, 0xBEEF}, "move.w #$BEEF,d0"},
    // ... and as destinations, with the source's words first.
    {{0x33FC, 0x1234, 0x00AB, 0xCDEF}, "move.w #$1234,($ABCDEF).l"},
    {{0x23F9, 0x0001, 0x0002, 0x0003, 0x0004}, "move.l ($10002).l,($30004).l"},
    {{0x1D7A, 0x0006, 0x0008}, "move.b ($1008,pc),($8,a6)"},
    {{0x2F00}, "move.l d0,-(a7)"},
    {{0x103C, 0x12FF}, "move.b #$FF,d0"},
    {{0x203C, 0x8000, 0x0001}, "move.l #$80000001,d0"},
    {{0x3E48}, "movea.w a0,a7"},
    {{0x2C79, 0x0000, 0x0400}, "movea.l ($400).l,a6"},
    {{0x70FF}, "moveq #-1,d0"},
    {{0x7E7F}, "moveq #127,d7"},
    // MOVEM: the list runs the other way before -(An); the mask comes first.
    {{0x48E7, 0xFFFE}, "movem.l d0-d7/a0-a6,-(a7)"},
    {{0x48E7, 0x3F3E}, "movem.l d2-d7/a2-a6,-(a7)"},
    {{0x4CDF, 0x7CFC}, "movem.l (a7)+,d2-d7/a2-a6"},
    {{0x48A8, 0x0101, 0x0010}, "movem.w d0/a0,($10,a0)"},
    {{0x4CBA, 0x8005, 0x0004}, "movem.w ($1008,pc),d0/d2/a7"},
    {{0x0188, 0x0012}, "movep.w d0,($12,a0)"},
    {{0x0349, 0xFFFF}, "movep.l (-$1,a1),d1"},
    {{0x43FA, 0xFFFE}, "lea ($1000,pc),a1"},
    {{0x4878, 0x3000}, "pea ($3000).w"},
    {{0xC34A}, "exg a1,a2"},
    {{0xC141}, "exg d0,d1"},
    {{0xC38E}, "exg d1,a6"},
    {{0x4847}, "swap d7"},
    {{0x4E56, 0xFFF8}, "link.w a6,#$FFF8"},
    {{0x4E5E}, "unlk a6"},
    // Immediate and binary arithmetic.
    {{0x0001, 0x00FF}, "ori.b #$FF,d1"},
    {{0x0279, 0x0F0F, 0x0000, 0x2000}, "andi.w #$F0F,($2000).l"},
    {{0x0A3C, 0x0001}, "eori.b #$1,ccr"},
    {{0x007C, 0x0700}, "ori.w #$700,sr"},
    {{0x0C90, 0x1234, 0x5678}, "cmpi.l #$12345678,(a0)"},
    {{0x0440, 0x0001}, "subi.w #$1,d0"},
    {{0x0687, 0x0000, 0x0100}, "addi.l #$100,d7"},
    {{0xD081}, "add.l d1,d0"},
    {{0xD350}, "add.w d1,(a0)"},
    {{0xD0C8}, "adda.w a0,a0"},
    {{0xD1FC, 0x0001, 0x0000}, "adda.l #$10000,a0"},
    {{0x9308}, "subx.b -(a0),-(a1)"},
    {{0xD183}, "addx.l d3,d0"},
    {{0xB308}, "cmpm.b (a0)+,(a1)+"},
    {{0xB3C8}, "cmpa.l a0,a1"},
    {{0xB142}, "eor.w d0,d2"},
    {{0x8210}, "or.b (a0),d1"},
    {{0xC5A8, 0x0004}, "and.l d2,($4,a0)"},
    {{0x5088}, "addq.l #8,a0"},
    {{0x5358}, "subq.w #1,(a0)+"},
    // One operand.
    {{0x4280}, "clr.l d0"},
    {{0x4458}, "neg.w (a0)+"},
    {{0x4038, 0x0040}, "negx.b ($40).w"},
    {{0x4690}, "not.l (a0)"},
    {{0x4A6F, 0x0002}, "tst.w ($2,a7)"},
    {{0x4AD0}, "tas (a0)"},
    {{0x57C1}, "seq d1"},
    {{0x50F9, 0x0000, 0x8000}, "st ($8000).l"},
    {{0x4880}, "ext.w d0"},
    {{0x48C1}, "ext.l d1"},
    // Multiply, divide, bounds, decimal.
    {{0xC0FC, 0x000A}, "mulu.w #$A,d0"},
    {{0xC3C2}, "muls.w d2,d1"},
    {{0x80D1}, "divu.w (a1),d0"},
    {{0x83FC, 0xFFFF}, "divs.w #$FFFF,d1"},
    {{0x41BC, 0x0063}, "chk.w #$63,d0"},
    {{0xC300}, "abcd d0,d1"},
    {{0x830A}, "sbcd -(a2),-(a1)"},
    {{0x4810}, "nbcd (a0)"},
    // Single bits.
    {{0x0800, 0x001F}, "btst #31,d0"},
    {{0x08D0, 0x0007}, "bset #7,(a0)"},
    {{0x0340}, "bchg d1,d0"},
    {{0x0B90}, "bclr d5,(a0)"},
    {{0x013C, 0x0055}, "btst d0,#$55"},
    // Shifts and rotates: counts, registers, memory.
    {{0xE388}, "lsl.l #1,d0"},
    {{0xE048}, "lsr.w #8,d0"},
    {{0xE220}, "asr.b d1,d0"},
    {{0xE5B9}, "rol.l d2,d1"},
    {{0xE258}, "ror.w #1,d0"},
    {{0xE312}, "roxl.b #1,d2"},
    {{0xE0D0}, "asr.w (a0)"},
    {{0xE3E8, 0x0002}, "lsl.w ($2,a0)"},
    {{0xE4F8, 0x1000}, "roxr.w ($1000).w"},
    {{0xE7D0}, "rol.w (a0)"},
    // Program flow: targets as addresses.
    {{0x6000, 0x00FE}, "bra.w $1100"},
    {{0x60FE}, "bra.s $1000"},
    {{0x6604}, "bne.s $1006"},
    {{0x6700, 0xFFFE}, "beq.w $1000"},
    {{0x6110}, "bsr.s $1012"},
    {{0x6100, 0x0100}, "bsr.w $1102"},
    {{0x51C8, 0xFFFE}, "dbf d0,$1000"},
    {{0x56CF, 0x0010}, "dbne d7,$1012"},
    {{0x4EB9, 0x0000, 0x0410}, "jsr ($410).l"},
    {{0x4ED0}, "jmp (a0)"},
    {{0x4EFB, 0x0006}, "jmp ($1008,pc,d0.w)"},
    {{0x4E75}, "rts"},
    {{0x4E77}, "rtr"},
    {{0x4E73}, "rte"},
    {{0x4E4F}, "trap #15"},
    {{0x4E76}, "trapv"},
    // The status register and the processor.
    {{0x40C0}, "move.w sr,d0"},
    {{0x44FC, 0x0011}, "move.w #$11,ccr"},
    {{0x46DF}, "move.w (a7)+,sr"},
    {{0x4E60}, "move.l a0,usp"},
    {{0x4E6F}, "move.l usp,a7"},
    {{0x4E72, 0x2700}, "stop #$2700"},
    {{0x4E70}, "reset"},
    {{0x4E71}, "nop"},
    {{0x4AFC}, "illegal"},
    // Words the processor traps on.
    {{0x4AFB}, "dc.w $4AFB"},
    {{0xA000}, "dc.w $A000"},
    {{0xF200, 0x7000}, "dc.w $F200"},
    {{0x4E7A, 0x0801}, "dc.w $4E7A"},  // MOVEC is not a 68000 instruction
    {{0x4A48}, "dc.w $4A48"},          // nor TST of an address register
    {{0x0008}, "dc.w $0008"},
    {{0x4EC0}, "dc.w $4EC0"},          // JMP needs a control mode
    {{0x2E7C, 0x0000, 0x0000}, "movea.l #$0,a7"},
};

TEST(M68kDisasm, HandPickedEncodings) {
  for (const Case& c : kCases) {
    auto read = [&c](uint32_t a) {
      uint32_t i = (a - 0x1000) / 2;
      return i < c.words.size() ? c.words[i] : uint16_t{0x4E71};
    };
    vesk::m68k::Disassembly d = disassemble(0x1000, read);
    // A word the processor traps on is one word long whatever follows it.
    bool traps = std::string_view(c.text).rfind("dc.w", 0) == 0;
    uint32_t length = traps ? 2 : static_cast<uint32_t>(2 * c.words.size());
    EXPECT_EQ(d.text, c.text) << hex(c.words[0]);
    EXPECT_EQ(d.length, length) << c.text;
  }
}

}  // namespace
