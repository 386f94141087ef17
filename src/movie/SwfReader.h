#pragma once
// Reads the little-endian bytes and bit fields of a movie file. Never reads past its buffer: a read
// that would fails the reader, returns zero, and every later read returns zero too.
#include <cstddef>
#include <cstdint>
#include <string>

namespace movie {

class SwfReader {
public:
    SwfReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool ok() const { return !failed_; }
    size_t pos() const { return pos_; }
    size_t left() const { return failed_ ? 0 : size_ - pos_; }
    const uint8_t* here() const { return data_ + pos_; }

    uint8_t u8() {
        align();
        if (!need(1)) return 0;
        return data_[pos_++];
    }
    uint16_t u16() {
        uint16_t lo = u8();
        return static_cast<uint16_t>(lo | (u8() << 8));
    }
    uint32_t u32() {
        uint32_t lo = u16();
        return lo | (static_cast<uint32_t>(u16()) << 16);
    }
    int16_t s16() { return static_cast<int16_t>(u16()); }

    // Unsigned bit field of up to 32 bits, most significant bit first.
    uint32_t ub(unsigned bits) {
        uint32_t v = 0;
        for (unsigned i = 0; i < bits; ++i) {
            if (bitPos_ == 0) {
                if (!need(1)) return 0;
                cur_ = data_[pos_++];
                bitPos_ = 8;
            }
            --bitPos_;
            v = (v << 1) | ((cur_ >> bitPos_) & 1u);
        }
        return v;
    }
    // Signed bit field, sign-extended from its top bit.
    int32_t sb(unsigned bits) {
        if (bits == 0) return 0;
        uint32_t v = ub(bits);
        if (bits < 32 && (v & (1u << (bits - 1)))) v |= ~((1u << bits) - 1);
        return static_cast<int32_t>(v);
    }
    // 16.16 fixed-point bit field.
    double fb(unsigned bits) { return sb(bits) / 65536.0; }
    void align() { bitPos_ = 0; }

    void skip(size_t n) {
        align();
        if (need(n)) pos_ += n;
    }
    // A NUL-terminated string; the terminator is consumed.
    std::string str() {
        align();
        std::string s;
        while (need(1)) {
            char c = static_cast<char>(data_[pos_++]);
            if (c == '\0') return s;
            s.push_back(c);
        }
        return s;
    }
    void fail() { failed_ = true; }

private:
    bool need(size_t n) {
        if (failed_ || n > size_ - pos_) {
            failed_ = true;
            return false;
        }
        return true;
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    uint8_t cur_ = 0;
    unsigned bitPos_ = 0;
    bool failed_ = false;
};

}  // namespace movie
