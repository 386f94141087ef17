#pragma once
// The rows of one listing of the search window, kept compactly so that the list can ask for its
// cells as it draws them, however many rows there are.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace addressbook {

struct ListColumn {
    std::string_view caption;
    std::string_view field;  // column of "adddata"
};

// The result list's columns in their order; column 0 is the row's own text.
inline constexpr std::size_t kListColumnCount = 17;
inline constexpr std::array<ListColumn, kListColumnCount> kListColumns = {{
    {"编号", "number"},
    {"姓名", "name"},
    {"国家", "ctp"},
    {"邮编", "pcp"},
    {"街道地址", "strtp"},
    {"电话", "telp"},
    {"QQ", "faxp"},
    {"移动电话", "mob"},
    {"生日", "btd1"},
    {"个人网址", "lianjiep"},
    {"电子邮件地址", "mailp"},
    {"就职公司", "company"},
    {"职务", "dudy"},
    {"部门", "depm"},
    {"办公室", "offc"},
    {"工作电话", "telb"},
    {"工作传真", "faxb"},
}};

class ListingRows {
public:
    void Clear() {
        text_.clear();
        ends_.clear();
    }
    std::size_t Count() const { return ends_.size() / kListColumnCount; }

    // Cells go in row by row, kListColumnCount to a row, in column order.
    void AddCell(std::string_view text) {
        text_ += text;
        ends_.push_back(static_cast<uint32_t>(text_.size()));
    }

    std::string_view Cell(std::size_t row, std::size_t column) const {
        std::size_t i = row * kListColumnCount + column;
        if (column >= kListColumnCount || i >= ends_.size()) return {};
        std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(text_).substr(begin, ends_[i] - begin);
    }

private:
    std::string text_;
    std::vector<uint32_t> ends_;  // where each cell ends in text_, row by row
};

}  // namespace addressbook
