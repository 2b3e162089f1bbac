/*
 * Joins a failure number and its Japanese text into one UTF-8 string at construction, looking the
 * text up by number when the caller gives none.
 */
#include "platform/core/RuntimeError.h"

namespace platform {

RuntimeError::RuntimeError(int number) : RuntimeError(number, describe(number)) {}

// Member order matters: description_ is filled by the move before utf8_ reads it, and the
// parameter itself can no longer be relied on by then. The text goes in last, so a percent mark
// inside it is not taken for a placeholder. Number 53 gives "53: ファイルが見つかりません。".
RuntimeError::RuntimeError(int number, QString description)
    : number_(number), description_(std::move(description)),
      utf8_(QString("%1: %2").arg(number).arg(description_).toStdString()) {}

QString RuntimeError::describe(int number) {
    switch (number) {
    case 5:
        return QStringLiteral("プロシージャの呼び出し、または引数が不正です。");
    case err::Overflow:
        return QStringLiteral("オーバーフローしました。");
    case err::OutOfMemory:
        return QStringLiteral("メモリが不足しています。");
    case err::SubscriptOutOfRange:
        return QStringLiteral("インデックスが有効範囲にありません。");
    case err::TypeMismatch:
        return QStringLiteral("型が一致しません。");
    case 28:
        return QStringLiteral("スタック領域が不足しています。");
    case 51:
        return QStringLiteral("内部エラーです。");
    case err::BadFileName:
        return QStringLiteral("ファイル名または番号が不正です。");
    case err::FileNotFound:
        return QStringLiteral("ファイルが見つかりません。");
    case 57:
        return QStringLiteral("デバイス I/O エラーです。");
    case err::InputPastEnd:
        return QStringLiteral("ファイルにデータの最後を越えて入力しようとしました。");
    case 68:
        return QStringLiteral("デバイスが準備されていません。");
    case err::PathFileAccess:
        return QStringLiteral("パスまたはファイルへのアクセスエラーです。");
    case err::PathNotFound:
        return QStringLiteral("パスが見つかりません。");
    case err::InvalidPropertyValue:
        return QStringLiteral("プロパティの値が不正です。");
    case err::InvalidPicture:
        return QStringLiteral("ピクチャが不正です。");
    // Numbers without a case of their own share this general text, so a caller gets something to
    // show for any number.
    default:
        return QStringLiteral("アプリケーション定義またはオブジェクト定義のエラーです。");
    }
}

} // namespace platform
