#pragma once
// The rows of one listing of the search window: the list asks for their cells as it draws them,
// however many rows there are.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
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

// One listing: only the ids of its rows, and the cells of the rows the list drew last, read by
// id when the list first asks for one of them. The list asks cell by cell as it draws, so a row is
// read once while it stays on the screen, however many rows the listing holds.
class ListingRows {
public:
    // Fills `cells` with the listed columns of the row `rowId`, in column order; false when it
    // cannot (the row then shows empty).
    using Reader = std::function<bool(int64_t rowId, std::vector<std::string>& cells)>;

    void Clear() { Set({}); }
    void Set(std::vector<int64_t> rowIds) {
        ids_ = std::move(rowIds);
        for (Cached& c : cache_) c.row = kNone;
    }
    std::size_t Count() const { return ids_.size(); }

    std::string_view Cell(std::size_t row, std::size_t column, const Reader& read) {
        if (row >= ids_.size() || column >= kListColumnCount) return {};
        // Rows on the screen at once are neighbours, so each finds its own slot.
        Cached& c = cache_[row % kCachedRows];
        if (c.row != row) {
            c.row = row;
            if (!read(ids_[row], c.cells)) c.cells.clear();
        }
        return column < c.cells.size() ? std::string_view(c.cells[column]) : std::string_view();
    }

private:
    static constexpr std::size_t kCachedRows = 64;
    static constexpr std::size_t kNone = SIZE_MAX;
    struct Cached {
        std::size_t row = kNone;
        std::vector<std::string> cells;
    };
    std::vector<int64_t> ids_;
    std::array<Cached, kCachedRows> cache_;
};

}  // namespace addressbook
