// Address of the product's logo picture (served with the page, relative to it).
export const logo = 'logo.png'
export default logo
