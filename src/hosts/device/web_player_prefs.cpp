/*
 * Forwards stored settings to the page's Prefs functions. Writes ignore the page's answer, while
 * the typed reads share one helper that puts the fallback in place of a missing answer and then
 * convert the result.
 */
#include "hosts/device/web_player_prefs.h"

#include "hosts/seams/host_page.h"

namespace Quorvel {
namespace {

// The fallback is passed to the page and also applied here, because without a page the call gives
// none and the page never gets to use it.
HostValue Get(std::string_view function, std::string_view key, const HostValue& fallback) {
  const HostValue stored = HostPage::Call(function, {key, fallback});
  return stored.IsNone() ? fallback : stored;
}

}  // namespace

WebPlayerPrefs& WebPlayerPrefs::Instance() {
  static WebPlayerPrefs instance;
  return instance;
}

void WebPlayerPrefs::SetInt(std::string_view key, int32_t value) { HostPage::Call("Prefs_SetInt", {key, value}); }
void WebPlayerPrefs::SetFloat(std::string_view key, float value) { HostPage::Call("Prefs_SetFloat", {key, value}); }
void WebPlayerPrefs::DeleteKey(std::string_view key) { HostPage::Call("Prefs_DeleteKey", {key}); }
bool WebPlayerPrefs::HasKey(std::string_view key) { return HostPage::Call("Prefs_HasKey", {key}).AsBool(); }

void WebPlayerPrefs::SetString(std::string_view key, std::string_view value) {
  HostPage::Call("Prefs_SetString", {key, value});
}

int32_t WebPlayerPrefs::GetInt(std::string_view key, int32_t fallback) {
  return Get("Prefs_GetInt", key, fallback).AsInt();
}

float WebPlayerPrefs::GetFloat(std::string_view key, float fallback) {
  // The page's number is read as a double and narrowed to a float here.
  return static_cast<float>(Get("Prefs_GetFloat", key, fallback).AsDouble());
}

std::string WebPlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
  return Get("Prefs_GetString", key, fallback).AsString();
}

}  // namespace Quorvel
