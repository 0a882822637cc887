// SPDX-License-Identifier: GPL-3.0-or-later
// The real platform: Qt's dialogs, clipboard, processes and clock, and FluidSynth for music and sounds.
#pragma once

#include "core/Platform.h"

#include <memory>

class FluidSoundPlayer;
class SharedSynth;

class QtPlatform : public Platform {
 public:
  // With messagesToStderr, message boxes are written to stderr instead of
  // shown, answered with their safe button (scripted runs without a person).
  explicit QtPlatform(bool messagesToStderr = false);
  ~QtPlatform() override;

  Answer messageBox(const QString& text, const QString& caption, Buttons buttons, Icon icon) override;
  std::optional<QString> openFileName(QWidget* parent, const FileDialog& dialog) override;
  std::optional<QString> saveFileName(QWidget* parent, const FileDialog& dialog) override;
  std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
  void setClipboardImage(const QImage& image) override;
  QPrinter& printer() override;
  bool printerSetup(QWidget* parent) override;
  std::unique_ptr<Process> startProcess(const QString& program, const QStringList& arguments,
                                        const QString& workingDirectory) override;
  void processEvents() override;
  QDateTime now() override;
  // The players play on this synthesizer; without one they get a synthesizer
  // of their own, loaded on first use.
  void setMusicSynth(std::shared_ptr<SharedSynth> synth);
  std::unique_ptr<MusicPlayer> createMusicPlayer() override;
  void playSound(Sound sound) override;
  void pause(int milliseconds) override;

 private:
  bool messagesToStderr_ = false;
  std::unique_ptr<QPrinter> printer_;  // made on first use: it needs the application
  std::shared_ptr<SharedSynth> synth_;
  std::unique_ptr<FluidSoundPlayer> sounds_;  // made on first use, on synth_
};
