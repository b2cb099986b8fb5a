/*
 * Writes unsigned integers into a byte string lowest byte first and reads them back the same way.
 * Each Get reads exactly its field's width from p, so the caller must have that many bytes in
 * range.
 */
#pragma once
// Little-endian fields of the program's binary files, written and read byte by byte.
#include <cstdint>
#include <string>

namespace tavo {

inline void PutU8(std::string& out, unsigned v) { out.push_back(static_cast<char>(v & 0xFF)); }
// 0x1234 appends 0x34 then 0x12. PutU8 keeps only the low eight bits of each shifted value.
inline void PutU16(std::string& out, std::uint16_t v) {
  PutU8(out, v);
  PutU8(out, v >> 8);
}
inline void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) PutU8(out, v >> (8 * i));
}
inline void PutU64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) PutU8(out, static_cast<unsigned>(v >> (8 * i)));
}

inline std::uint8_t GetU8(const unsigned char* p) { return p[0]; }
inline std::uint16_t GetU16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t GetU32(const unsigned char* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
inline std::uint64_t GetU64(const unsigned char* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
// The char overloads reinterpret the bytes as unsigned, so bytes of 0x80 and up are not
// sign-extended into the higher bits.
inline std::uint16_t GetU16(const char* b) { return GetU16(reinterpret_cast<const unsigned char*>(b)); }
inline std::uint32_t GetU32(const char* b) { return GetU32(reinterpret_cast<const unsigned char*>(b)); }
inline std::uint64_t GetU64(const char* b) { return GetU64(reinterpret_cast<const unsigned char*>(b)); }

}  // namespace tavo
