#pragma once
// The record editor: the address book's one window. It shows a contact at a time on three pages,
// walks the table in number order and adds, modifies, deletes and looks records up.
#include <windows.h>

namespace addressbook {

inline constexpr const char* kForm5Class = "LinvoraForm5";
inline constexpr const char* kForm5Caption = " Velmo快捷小工具 - 通讯薄";

inline constexpr const char* kAttention = "注意";
inline constexpr const char* kErrorTitle = "错误";
inline constexpr const char* kAlreadyRunning = "通讯录已经在运行，请检查是否最小化！";
inline constexpr const char* kDatabaseUnavailable = "无法打开通讯录数据库，请重新安装该软件！";
inline constexpr const char* kNoRecords = "已经没有纪录，请添加！";
inline constexpr const char* kNumberExists = "编号已经存在，请重新输入";
inline constexpr const char* kNumberEmpty = "编号不能为空，请填写编号！";
inline constexpr const char* kNameEmpty = "姓名栏不可为空";
inline constexpr const char* kModifyWithoutNumber = "编号不能为空，请确定你要修改该资料";
inline constexpr const char* kModifyQuestion = "您确定修改该条记录吗？";
inline constexpr const char* kDeleteQuestion = "你确定要删除记录吗？";
inline constexpr const char* kEnterLookupNumber = "请您输入要查找的编号！";
inline constexpr const char* kLookupNotFound = "没有找到匹配记录！";
inline constexpr const char* kLookupFailedTitle = "查找失败";
inline constexpr const char* kFieldIsEmpty = "该栏没有内容！";
// When the engine refuses a write, the boxes keep what the user typed.
inline constexpr const char* kStoreFailed = "无法写入通讯录数据库，操作没有完成！";

// Control ids. txt(i), i = 1 to 39, is kTxtBase + i.
enum Form5Control : int {
    kTxtnub = 510,
    kTxtBase = 510,
    kComXB = 551,  // sex
    kComSX = 552,  // zodiac animal
    kComXZ = 553,  // star sign
    kComLB = 554,  // category
    kCommand2 = 560,   // 查找
    kCommand6 = 561,   // 添加
    kCommand1 = 562,   // 修改 / 保存
    kXpButton6 = 563,  // 删除 / 取消
    kXpButton5 = 564,  // 重填
    kOptBtn0 = 565,    // pages 个人, 业务, 家庭: 565 to 567
    kCheck1 = 568,     // 设置编号
    kCheck3 = 569,     // 查看模式
    kXpButton1 = 571,  // 首纪录; 572 前纪录, 573 后纪录, 574 尾纪录
    kXpButton7 = 577,  // quick view
    kXpButton8 = 578,  // business web address
    kXpButton9 = 579,  // personal mail
    kCommand5 = 580,   // personal web address
    kCommand4 = 581,   // business mail
    kLabel15 = 582,    // 快速查看：
    kFraBtn0 = 583,    // page frames: 583 to 585
};

// The whole program: single-instance test, database, window, message loop. Returns the exit code.
int Form5_Run();

}  // namespace addressbook
