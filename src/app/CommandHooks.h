// SPDX-License-Identifier: GPL-3.0-or-later
// The composition root's wiring: which procedure each of the main window's
// hooks runs. Start-up calls them before the first window opens; tests call
// them to get the program's commands.
#pragma once

// The paint button, the paint click and the selection window.
void installPaintCommands();
// Open, Save, Print, Print Setup and Copy.
void installFileCommands();
// Options > Library Manager.
void installLibraryManager();
// Help > About: the About box.
void installAboutCommand();
// Demo mode: its start, its stop and its timer on the main window.
void installDemoMode();
