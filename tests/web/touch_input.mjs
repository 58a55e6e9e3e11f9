// A finger's ways on the page, shared by the touch and readme checks.

// A long press of `ms` milliseconds at the middle of the element, by touch.
export async function longPress(page, selector, ms = 700) {
  await page.$eval(selector, e => e.scrollIntoView({ block: 'nearest' }));
  const box = await (await page.$(selector)).boundingBox();
  await page.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height / 2);
  await new Promise(resolve => setTimeout(resolve, ms));
  await page.touchscreen.touchEnd();
}
// A phone's way of replacing a field's text: tap it, select all, type; then waits (`settle`)
// for the lab's answer.
export async function typeIn(page, id, text, settle) {
  await page.tap('#' + id);
  await page.$eval('#' + id, e => e.select());
  await page.keyboard.press('Backspace');
  await page.keyboard.type(text);
  await settle(page);
}
