/*
 * Reads item and column texts out of a list view that belongs to another process. The constructor
 * opens the owning process and commits one 8192-byte block inside it. Cell and Caption build a
 * request whose text pointer aims 4096 bytes into that block. Fetch copies the request into the
 * block's head, sends the message with the block's remote address, and reads the text back from
 * the tail. Count and ColumnCount are plain messages that need no buffer.
 */
#pragma once
// Reads a list view of another process: its texts travel through a buffer in that process.
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "automation/automation.h"

namespace searchtest {

class RemoteList {
public:
    // If OpenProcess fails, mem_ stays null, Valid is false, and every Cell or Caption returns
    // "<no access>".
    explicit RemoteList(HWND lv) : lv_(lv) {
        DWORD pid = autom::ProcessOf(lv);
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (process_) mem_ = VirtualAllocEx(process_, nullptr, kSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteList() {
        if (mem_) VirtualFreeEx(process_, mem_, 0, MEM_RELEASE);
        if (process_) CloseHandle(process_);
    }
    RemoteList(const RemoteList&) = delete;
    RemoteList& operator=(const RemoteList&) = delete;

    bool Valid() const { return mem_ != nullptr; }
    int Count() const { return static_cast<int>(SendMessageW(lv_, LVM_GETITEMCOUNT, 0, 0)); }

    std::string Cell(int row, int column) const {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.iSubItem = column;
        // This is an address in the other process, so the list view writes the text where Fetch
        // later reads it.
        item.pszText = reinterpret_cast<LPWSTR>(Text());
        item.cchTextMax = kTextChars;
        return Fetch(&item, sizeof item, LVM_GETITEMTEXTW, static_cast<WPARAM>(row));
    }

    std::string Caption(int column) const {
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT;
        col.pszText = reinterpret_cast<LPWSTR>(Text());
        col.cchTextMax = kTextChars;
        return Fetch(&col, sizeof col, LVM_GETCOLUMNW, static_cast<WPARAM>(column));
    }

    int ColumnCount() const {
        // The column count comes from the list's header control, and is 0 when there is none.
        HWND header = reinterpret_cast<HWND>(SendMessageW(lv_, LVM_GETHEADER, 0, 0));
        return header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    }

    // Column `column` of every row, in list order.
    std::vector<std::string> Column(int column) const {
        std::vector<std::string> out;
        // Count is read once, then each row costs one cross-process round trip; 40000 rows means
        // 40000 fetches.
        for (int r = 0, n = Count(); r < n; ++r) out.push_back(Cell(r, column));
        return out;
    }

private:
    static constexpr SIZE_T kSize = 8192;
    // 4096 bytes of head plus 2048 wide characters of 2 bytes each fill exactly kSize.
    static constexpr int kTextChars = 2048;  // wide characters after the 4096-byte head
    char* Text() const { return static_cast<char*>(mem_) + 4096; }

    // Writes the request into the other process, sends it and reads the text back.
    std::string Fetch(const void* request, size_t size, UINT msg, WPARAM wp) const {
        if (!mem_) return "<no access>";
        wchar_t zero = 0;
        // The text slot is zeroed first, so a message that writes nothing reads back as empty
        // instead of the previous cell.
        WriteProcessMemory(process_, Text(), &zero, sizeof zero, nullptr);
        WriteProcessMemory(process_, mem_, request, size, nullptr);
        DWORD_PTR answer = 0;
        // The answer and any timeout are ignored; whatever the slot holds is read back regardless.
        SendMessageTimeoutW(lv_, msg, wp, reinterpret_cast<LPARAM>(mem_), SMTO_NORMAL, 5000, &answer);
        std::wstring buf(static_cast<size_t>(kTextChars), L'\0');
        ReadProcessMemory(process_, Text(), buf.data(), buf.size() * sizeof(wchar_t), nullptr);
        // Cuts at the first null, so the unused tail of the 2048-character buffer is dropped.
        buf.resize(wcslen(buf.c_str()));
        return autom::Narrow(buf);
    }

    HWND lv_;
    HANDLE process_ = nullptr;
    void* mem_ = nullptr;
};

}  // namespace searchtest
