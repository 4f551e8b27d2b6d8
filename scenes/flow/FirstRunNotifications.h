#pragma once

// The reminders of a new installation: a welcome ten seconds after the first start, then
// come-back and rating reminders over the first ten weeks. Scheduled once: the preference
// "FirstTimeOpenApp" remembers it, and only clearing the preferences brings them back. Called by the
// splash scene when it is created.
void ScheduleFirstRunNotifications();
