// The page's scripts' format: scripts/check-format fails on a file that is
// not in it; `tools/lint/node_modules/.bin/prettier --config
// tools/lint/prettier.config.mjs --write web/page.js` formats one in place.
export default {
  printWidth: 120,
};
