#include "hosts/android/channel_bindings.h"
#include "hosts/android/device_bridges.h"
#include "platform/script/script_module.h"

namespace Velmora {

void BindDeviceBridges(ScriptModule& globals) {
  globals.Module("AudioVoice")
      .Function("InitFeesVoice", &AudioVoice::InitFeesVoice)
      .Function("StartRecorder", &AudioVoice::StartRecorder)
      .Function("StartRecorder2", &AudioVoice::StartRecorder2)
      .Function("StopRecorder", &AudioVoice::StopRecorder)
      .Function("StartPlay", &AudioVoice::StartPlay)
      .Function("StopPlay", &AudioVoice::StopPlay);
  globals.Module("AudioPlayer").Function("Play", &AudioPlayer::Play).Function("Stop", &AudioPlayer::Stop);
  globals.Module("AudioRecorder")
      .Function("Start", &AudioRecorder::Start)
      .Function("Stop", &AudioRecorder::Stop)
      .Function("StartRecorder", &AudioRecorder::StartRecorder)
      .Function("StopRecorder", &AudioRecorder::StopRecorder);
  globals.Module("ClipboardTool")
      .Function("CopyTextToClipboard", &ClipboardTool::CopyTextToClipboard)
      .Function("GetTextClipboard", &ClipboardTool::GetTextClipboard);
  globals.Module("ImagePicker")
      .Function("PickFromCamera", &ImagePicker::PickFromCamera)
      .Function("PickFromPhoto", &ImagePicker::PickFromPhoto);
  globals.Module("NetWorkState").Function("SetNetWorkStateListener", &NetWorkState::SetNetWorkStateListener);
  globals.Module("WebView").Function("Open", &WebView::Open);

  using enum LocalNotification::CalendarUnit;
  globals.Enum<LocalNotification::CalendarUnit>(
      "CalendarUnit",
      {{"Era", Era}, {"Day", Day}, {"Hour", Hour}, {"Minute", Minute}, {"Second", Second}, {"Week", Week}});
  globals.Module("LocalNotification")
      .Function("SendNotification", &LocalNotification::SendNotification)
      .Function("SendRepeatingNotification", &LocalNotification::SendRepeatingNotification)
      .Function("CancelAllNotifications", &LocalNotification::CancelAllNotifications);
}

}  // namespace Velmora
