/*
 * Turns an updater error into the sentence the page shows, chosen by the error's code. Some codes
 * pass the error's own message through, others share a fixed Chinese sentence, and faults in the
 * call itself fall to the generic last line.
 */
#include "updater/user_text.h"

namespace orvela::updater {

std::string user_text(const Error& error) {
  switch (error.code) {
    // Written for the user where they arise: they name the versions or the folder. The page ends a
    // cancelled check quietly; it recognises one by "cancel" in the message.
    case ErrorCode::signed_version_mismatch:
    case ErrorCode::not_newer:
    case ErrorCode::folder_not_writable:
    case ErrorCode::cancelled:
      return error.message;
    case ErrorCode::http_status:
      // Only a positive status is quoted: 404 appears in the sentence, 0 gives the sentence
      // without a number.
      return error.http_status > 0 ? "更新服务器拒绝了请求（状态码 " + std::to_string(error.http_status) + "）"
                                   : "更新服务器拒绝了请求";
    case ErrorCode::network:
      return "无法连接更新服务器，请检查网络后重试";
    case ErrorCode::invalid_config:
    case ErrorCode::bad_address:
      return "更新设置无效，无法检查更新";
    case ErrorCode::insecure_address:
      return "更新地址不是安全连接，已拒绝连接";
    case ErrorCode::redirect_refused:
      return "更新服务器把请求转向了不安全的地址，已拒绝";
    case ErrorCode::response_too_large:
      return "更新服务器的应答过大，已停止接收";
    case ErrorCode::download_incomplete:
      return "更新包没有下载完整，请重试";
    case ErrorCode::manifest_malformed:
    case ErrorCode::manifest_missing_field:
    case ErrorCode::version_invalid:
      return "更新服务器提供的版本信息有误";
    case ErrorCode::no_platform_entry:
      return "暂无适用于本系统的更新";
    case ErrorCode::signature_malformed:
    case ErrorCode::key_id_mismatch:
    case ErrorCode::signature_invalid:
    case ErrorCode::trusted_comment_invalid:
      return "更新包的签名校验未通过，已拒绝安装";
    case ErrorCode::staging_failed:
      return "无法保存下载的更新包";
    case ErrorCode::busy:
      // The updater's worker answers busy while it shuts down, hence the wording about the program
      // exiting.
      return "程序正在退出，更新已停止";
    case ErrorCode::unknown_update:
    case ErrorCode::not_downloaded:
      return "这次更新已失效，请重新检查更新";
    case ErrorCode::not_installed:
      return "还没有安装更新，无法重新启动";
    case ErrorCode::invalid_argument:
    case ErrorCode::unknown_command:
    case ErrorCode::internal:
      // With no default label, a compiler that warns about unhandled enum values can point out a
      // newly added code.
      break;
  }
  return "更新程序出错";
}

}  // namespace orvela::updater
