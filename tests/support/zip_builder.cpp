/*
 * Builds zip archives in memory from a list of members. One pass over the members grows two
 * strings side by side, the local headers with their data and the central directory; the end
 * record follows once the two are joined. Raw DEFLATE by zlib packs the members of method 8.
 */
#include "tests/support/zip_builder.h"

#include <zlib.h>

#include <stdexcept>

#include "tests/support/pc_writers.h"

namespace vesk::test {

std::string zlibDeflateRaw(const std::string& data, int level, int strategy) {
  z_stream z{};
  // Negative window bits make zlib write a bare DEFLATE stream without its own header and
  // checksum, the form a zip member holds.
  if (deflateInit2(&z, level, Z_DEFLATED, -15, 9, strategy) != Z_OK) throw std::runtime_error("deflateInit2");
  std::string out(deflateBound(&z, uLong(data.size())) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = uInt(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  // A single call has to finish the stream, hence the deflateBound buffer; z is released before a
  // failure throws.
  const int rc = deflate(&z, Z_FINISH);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(z.total_out);
  return out;
}

std::string buildZip(const std::vector<ZipMember>& members, const std::string& comment) {
  std::string body, dir;
  for (const ZipMember& m : members) {
    const std::string packed = m.method == 8 ? zlibDeflateRaw(m.data) : m.data;
    const std::uint32_t crc =
        std::uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(m.data.data()), uInt(m.data.size())));
    // Taken before the header is appended: after a first, stored member with a 1-byte name and 5
    // bytes of data, the next offset is 30 + 1 + 5 = 36.
    const std::uint32_t offset = std::uint32_t(body.size());
    putLe32(body, 0x04034B50);
    putLe16(body, 20);
    putLe16(body, 0);
    putLe16(body, m.method);
    putLe32(body, 0);  // time and date
    putLe32(body, crc);
    putLe32(body, std::uint32_t(packed.size()));
    putLe32(body, std::uint32_t(m.data.size()));
    putLe16(body, std::uint32_t(m.name.size()));
    putLe16(body, std::uint32_t(m.localExtra.size()));
    body += m.name + m.localExtra + packed;

    putLe32(dir, 0x02014B50);
    putLe16(dir, 0x031E);
    putLe16(dir, 20);
    putLe16(dir, 0);
    putLe16(dir, m.method);
    putLe32(dir, 0);
    putLe32(dir, crc);
    // The overrides reach the directory alone; the local header keeps the true sizes.
    putLe32(dir, m.centralCompressedSize.value_or(std::uint32_t(packed.size())));
    putLe32(dir, m.centralSize.value_or(std::uint32_t(m.data.size())));
    putLe16(dir, std::uint32_t(m.name.size()));
    putLe16(dir, std::uint32_t(m.centralExtra.size()));
    putLe16(dir, std::uint32_t(m.comment.size()));
    putLe16(dir, 0);
    putLe16(dir, 0);
    putLe32(dir, 0);
    putLe32(dir, offset);
    dir += m.name + m.centralExtra + m.comment;
  }
  std::string out = body + dir;
  putLe32(out, 0x06054B50);
  putLe16(out, 0);
  putLe16(out, 0);
  putLe16(out, std::uint32_t(members.size()));
  putLe16(out, std::uint32_t(members.size()));
  putLe32(out, std::uint32_t(dir.size()));
  putLe32(out, std::uint32_t(body.size()));
  putLe16(out, std::uint32_t(comment.size()));
  return out + comment;
}

}  // namespace vesk::test
